// One frame's simulation: every listed object advanced, the pending particles appended,
// the ball-pair pass run as the frame loop runs it, dead particles swept.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/GlyphBenchmarkMain.h"
#include "common/Random.h"
#include "objects/Ball.h"
#include "objects/Explosion.h"
#include "objects/SceneWorld.h"
#include "objects/SpinLight.h"
#include "platform/egl/EglSurface.h"
#include "resources/ResourceIds.h"
#include "scene/BoltBatch.h"
#include "scene/PairPass.h"
#include "settings/SaverValues.h"

namespace {

constexpr float kDt = 0.02f;
// Long enough for the first explosions to have filled the air with particles; the
// crowded scene settles into its jam within a couple of seconds.
constexpr float kWarmUpSeconds = 8.0f;
constexpr float kCrowdedWarmUpSeconds = 3.0f;

EglSurface& Surface() {
    static EglSurface surface(320, 240);
    static const bool bound = surface.CreateAndBind();
    (void)bound;
    return surface;
}

void LoadCamera() {
    glViewport(0, 0, 320, 240);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 320.0 / 240.0, 1, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -250, 150, 0, 0, 0, 0, 0, 1);
}

void Sweep(SceneWorld& world) {
    std::erase_if(world.SceneObjects,
                  [](const std::unique_ptr<SceneObject>& o) { return o->dead; });
}

// Motion only: what a draw does before it issues GL.
void AdvanceAll(SceneWorld& world, float dt) {
    ObjectList& objects = world.SceneObjects;
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject& o = *objects[i];
        switch (o.kind) {
            case KindBall:
                static_cast<Ball&>(o).Advance(dt);
                break;
            case KindExplosion:
                static_cast<Explosion&>(o).Step(dt);
                break;
            case KindSpinLight:
                static_cast<SpinLight&>(o).Step(dt);
                break;
            default:
                break;
        }
    }
}

BoltBatch& Bolts() {
    static BoltBatch bolts;
    return bolts;
}

void SimulateFrame(SceneWorld& world, float dt, const SaverValues& settings) {
    AdvanceAll(world, dt);
    world.AppendPendingObjects();
    RunPairPass(world, settings, Bolts());
    AdvanceAll(world, 0);  // the second pass: drag again, explosions possible
    world.AppendPendingObjects();
    Sweep(world);
}

// The scene as Scene::Init builds it at default settings, but with "NoBalls" balls;
// the large scene leaves out the baked textures, which only cost start-up time.
// Built once per ball count and then shared by the benchmarks, which only run it on.
SceneWorld& BuildScene(int balls) {
    static SceneWorld world;
    static int builtFor = -1;
    if (builtFor == balls) return world;
    builtFor = balls;
    Surface();
    world.Clear();
    SeedRandom(20240601);
    BallLook look;
    look.textured = balls <= 100;
    for (int i = 0; i < balls; ++i) {
        auto ball = std::make_unique<Ball>(world, look);
        ball->Init(190, 10, 5, 15, 3);
        world.SceneObjects.push_back(std::move(ball));
    }
    Texture flare;
    for (int j = 0; j < 3; ++j) {
        auto light = std::make_unique<SpinLight>();
        light->size = static_cast<int>(RandomRange(5, 15));
        if (j == 0) flare.LoadBitmap(res::kFlare);
        light->texture = flare;
        const float b = RandomRange(50, 255);
        const float g = RandomRange(50, 255);
        const float r = RandomRange(50, 255);
        light->colour = Vec3::Normalized({r, g, b}) * 255.0f;
        world.SceneObjects.push_back(std::move(light));
    }
    LoadCamera();
    const SaverValues settings;
    const float warmUp = balls > 100 ? kCrowdedWarmUpSeconds : kWarmUpSeconds;
    for (float t = 0; t < warmUp; t += kDt) SimulateFrame(world, kDt, settings);
    return world;
}

void Counters(benchmark::State& state, const SceneWorld& world) {
    const ObjectList& objects = world.SceneObjects;
    size_t particles = 0;
    for (auto& o : objects) particles += o->kind == KindExplosion ? 1 : 0;
    // Pairs close enough for bolts, which is what the pass's cost follows.
    size_t inRange = 0;
    const float distance = static_cast<float>(SaverValues{}.lightningDistance);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->kind != KindBall) continue;
        const auto& a = static_cast<const Ball&>(*objects[i]);
        for (size_t j = i + 1; j < objects.size(); ++j) {
            if (objects[j]->kind != KindBall) continue;
            const auto& b = static_cast<const Ball&>(*objects[j]);
            const float gap = Vec3::Length(a.position - b.position) - (a.radius + b.radius);
            inRange += gap > 0 && gap < distance ? 1 : 0;
        }
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["boltPairs"] = static_cast<double>(inRange);
}

void BM_SimulationFrame(benchmark::State& state) {
    SceneWorld& world = BuildScene(static_cast<int>(state.range(0)));
    const SaverValues settings;
    for (auto _ : state) SimulateFrame(world, kDt, settings);
    Counters(state, world);
}

// The pair pass alone: physics and the bolts' arrays, no GL.
void BM_PairPass(benchmark::State& state) {
    SceneWorld& world = BuildScene(static_cast<int>(state.range(0)));
    const SaverValues settings;
    for (auto _ : state) RunPairPass(world, settings, Bolts());
    Counters(state, world);
}

// Both drawing passes of the objects as the frame loop issues them, with the pair pass
// and its bolts drawn twice: the simulation plus the cost of issuing the GL.
void BM_ObjectPasses(benchmark::State& state) {
    SceneWorld& world = BuildScene(static_cast<int>(state.range(0)));
    const SaverValues settings;
    for (auto _ : state) {
        ObjectList& objects = world.SceneObjects;
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->Draw(kDt);
        world.AppendPendingObjects();
        RunPairPass(world, settings, Bolts());
        Bolts().Draw();
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->Draw(0);
        world.AppendPendingObjects();
        Bolts().Draw();
        Sweep(world);
        glFinish();
    }
    Counters(state, world);
}

// Grouped by scene so each scene is built once: default settings, then "NoBalls" 1000.
BENCHMARK(BM_SimulationFrame)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairPass)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectPasses)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulationFrame)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairPass)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectPasses)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

QUORVANE_BENCHMARK_MAIN()
