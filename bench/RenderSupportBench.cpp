/*
 * Times single noise calls on the CPU and whole texture bakes on an offscreen GL context. The
 * bakes share RunBake, which makes the context current, sets the thread count from the benchmark's
 * argument and then repeats one Texture call. The noise benchmarks need no context.
 */
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "bench/GlyphBenchmarkMain.h"
#include "common/Random.h"
#include "platform/egl/EglSurface.h"
#include "render/PerlinNoise.h"
#include "render/SphereBake.h"
#include "render/Texture.h"

namespace {

EglSurface& Surface() {
    static EglSurface surface(16, 16);
    // Static, so creation is tried once however often the function is called. The result is
    // dropped here; RunBake checks MakeCurrent instead.
    static const bool ok = surface.CreateAndBind();
    (void)ok;
    return surface;
}

void BM_Noise3(benchmark::State& state) {
    const PerlinNoise& noise = SharedNoise();
    float x = 0.1f, sum = 0.0f;
    for (auto _ : state) {
        sum += noise.Noise3(x, 2.3f - x, 0.7f * x);
        // A moving input keeps the call from being computed once and reused; x returns to 0.1
        // after about 3,840 steps.
        x += 0.013f;
        if (x > 50.0f) x = 0.1f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Noise3);

void BM_Fractal3FiveOctaves(benchmark::State& state) {
    const PerlinNoise& noise = SharedNoise();
    float x = 0.1f, sum = 0.0f;
    for (auto _ : state) {
        sum += noise.Fractal3(x, 0.5f, -x, 2.0f, 6);
        x += 0.0031f;
        if (x > 1.0f) x = 0.1f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Fractal3FiveOctaves);

// Bakes include building the solid tree (noise tables) and the upload; the texture is
// deleted again only so the benchmark does not pile up names.
template <class Make>
void RunBake(benchmark::State& state, Make make) {
    if (!Surface().MakeCurrent()) {
        state.SkipWithError("no EGL context");
        return;
    }
    SetBakeThreadCount(static_cast<int>(state.range(0)));
    SeedRandom(12345);
    for (auto _ : state) {
        Texture t;
        make(t);
        // Waits for the GL to finish, so the upload's cost falls in this iteration.
        glFinish();
        glDeleteTextures(1, &t.name);
    }
}

void BM_MarbleBake(benchmark::State& state) {
    RunBake(state, [](Texture& t) { t.MakeMarble({230, 225, 215}, {30, 25, 40}); });
}
// Wall time, since CPU time of the main thread alone would miss work done on other threads.
BENCHMARK(BM_MarbleBake)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkyBake(benchmark::State& state) {
    RunBake(state, [](Texture& t) { t.MakeSky({80, 90, 255}, {20, 10, 80}, {0, 0, 0}, 4, 3, 6); });
}
BENCHMARK(BM_SkyBake)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Checker2Bake(benchmark::State& state) {
    RunBake(state, [](Texture& t) { t.MakeChecker2({230, 225, 215}, {30, 25, 40}); });
}
BENCHMARK(BM_Checker2Bake)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QUORVANE_BENCHMARK_MAIN()
