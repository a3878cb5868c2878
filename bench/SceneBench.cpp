// Scene start-up and frame cost on the offscreen context at 1280 x 720 with the default
// settings, as `quorvane --render` runs it.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/SceneSetup.h"
#include "bench/GlyphBenchmarkMain.h"
#include "platform/egl/EglSurface.h"
#include "render/GLContext.h"
#include "scene/Scene.h"
#include "scene/SceneSeed.h"
#include "settings/Settings.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryProfileStore.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct DefaultScene {
    explicit DefaultScene(bool init = true) : surface(kWidth, kHeight) {
        SetSceneSeedOverride(1234);
        scene = std::make_unique<Scene>(&surface);
        ApplySettingsToScene(store, *scene, false);
        scene->glContext->width = kWidth;
        scene->glContext->height = kHeight;
        if (init) Start();
    }
    void Start() {
        scene->Init();
        scene->Resize(kWidth, kHeight);
    }
    ~DefaultScene() {
        scene.reset();
        SetSceneSeedOverride(std::nullopt);
    }

    FakeClock clock;
    MemoryProfileStore store;
    EglSurface surface;
    std::unique_ptr<Scene> scene;
};

void BM_SceneInit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<DefaultScene>(false);
        state.ResumeTiming();
        s->scene->Init();
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneInit)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// 25 frames a second of scene time, so balls fall, explode and spawn particles as in a
// real run; the title has faded after the first 18 seconds.
void BM_SceneFrame(benchmark::State& state) {
    DefaultScene s;
    for (auto _ : state) {
        s.clock.Advance(40);
        s.scene->Render();
    }
    state.counters["objects"] = static_cast<double>(s.scene->world.SceneObjects.size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

}  // namespace

QUORVANE_BENCHMARK_MAIN()
