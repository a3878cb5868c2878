/*
 * Times noise fractals and solid textures on the CPU, once with a call for each point and once
 * with a call for each row. The benchmarks read one sphere of points, built on first use and kept
 * for the whole run. Those for textures pass a maker function to a shared template, which builds
 * the tree and scales the points before its timed loop starts. The row forms set the global
 * vector-kernel switch from their argument and turn it back on when they finish.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/Random.h"
#include "render/PerlinNoise.h"
#include "render/SolidChecker.h"
#include "render/SolidColor.h"
#include "render/SolidNoiseBlend.h"
#include "render/SolidNoiseRings.h"
#include "render/SphereBake.h"

// Point-by-point against row-at-a-time evaluation over a whole 256 x 256 sphere, as a bake
// sees it (one thread). Arg 0 forces the scalar path for the batch calls, 1 allows the
// vector kernel.

namespace {

// The same points in two layouts: Vec3 for the textures, separate x, y and z arrays for the noise
// batch. Both are filled row by row, so point (row, column) is at row * kBakeSize + column.
struct Sphere {
    std::vector<Vec3> points;
    std::vector<float> x, y, z;
    Sphere() {
        for (int row = 0; row < kBakeSize; ++row)
            for (int column = 0; column < kBakeSize; ++column) {
                const Vec3 p = SpherePoint(row, column);
                points.push_back(p);
                x.push_back(p.x);
                y.push_back(p.y);
                z.push_back(p.z);
            }
    }
};

const Sphere& TheSphere() {
    static const Sphere sphere;
    return sphere;
}

void BM_SphereFractal3(benchmark::State& state) {
    const Sphere& s = TheSphere();
    const PerlinNoise& noise = SharedNoise();
    std::vector<float> out(s.x.size());
    for (auto _ : state) {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = noise.Fractal3(s.x[i], s.y[i], s.z[i], 2.0f, 6);
        // Keeps the compiler from dropping a result nobody reads.
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SphereFractal3)->Unit(benchmark::kMillisecond);

void BM_SphereFractal3Batch(benchmark::State& state) {
    SetNoiseVectorKernel(state.range(0) != 0);
    const Sphere& s = TheSphere();
    const PerlinNoise& noise = SharedNoise();
    std::vector<float> out(s.x.size());
    for (auto _ : state) {
        // `row` is the index of a row's first point: 0, 256, 512 and so on. The size is a multiple
        // of kBakeSize, so the last batch ends exactly at the end of the arrays.
        for (size_t row = 0; row < out.size(); row += kBakeSize)
            noise.Fractal3Batch(&s.x[row], &s.y[row], &s.z[row], kBakeSize, 2.0f, 6, &out[row]);
        benchmark::DoNotOptimize(out.data());
    }
    // The switch outlives this function, and benchmarks without an argument do not set it.
    SetNoiseVectorKernel(true);
}
BENCHMARK(BM_SphereFractal3Batch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::unique_ptr<SolidTexture> Flat(const Vec3& c) { return std::make_unique<SolidColor>(c); }

// The checker of marble and wood cells, the costliest tree the bakes build.
std::unique_ptr<SolidTexture> MarbleWoodChecker() {
    // Seeded before any part is built, so random draws made while building repeat in each
    // benchmark.
    SeedRandom(12345);
    // Marble and wood are built in statements of their own, which fixes their order; as arguments
    // of one call it would be unspecified.
    std::unique_ptr<SolidTexture> marble = std::make_unique<SolidNoiseBlend>(
        Flat({230, 225, 215}), Flat({30, 25, 40}), Vec3{5, 5, 5}, 2.0f, 6);
    std::unique_ptr<SolidTexture> wood = std::make_unique<SolidNoiseRings>(
        Flat({250, 184, 122}), Flat({70, 29, 10}), Vec3{10, 80, 10}, 2.0f, 6, 18);
    return std::make_unique<SolidChecker>(std::move(marble), std::move(wood), Vec3{10, 10, 10});
}

std::unique_ptr<SolidTexture> Marble() {
    SeedRandom(12345);
    return std::make_unique<SolidNoiseBlend>(Flat({230, 225, 215}), Flat({30, 25, 40}),
                                             Vec3{1, 1, 1}, 2.0f, 6);
}

std::unique_ptr<SolidTexture> Wood() {
    SeedRandom(12345);
    return std::make_unique<SolidNoiseRings>(Flat({250, 184, 122}), Flat({70, 29, 10}),
                                             Vec3{20, 160, 20}, 2.0f, 6, 18);
}

std::vector<Vec3> Scaled(const std::vector<Vec3>& points, float factor) {
    std::vector<Vec3> out;
    for (const Vec3& p : points) out.push_back(p * factor);
    return out;
}

template <class Make>
void SphereColorAt(benchmark::State& state, Make make, float factor) {
    const auto texture = make();
    const std::vector<Vec3> points = Scaled(TheSphere().points, factor);
    std::vector<Vec3> out(points.size());
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i) out[i] = texture->ColorAt(points[i]);
        benchmark::DoNotOptimize(out.data());
    }
}

template <class Make>
void SphereColorRow(benchmark::State& state, Make make, float factor) {
    // Set before the tree is built, so building and evaluation see the same setting.
    SetNoiseVectorKernel(state.range(0) != 0);
    const auto texture = make();
    const std::vector<Vec3> points = Scaled(TheSphere().points, factor);
    std::vector<Vec3> out(points.size());
    for (auto _ : state) {
        for (size_t row = 0; row < points.size(); row += kBakeSize)
            texture->ColorRow(&points[row], kBakeSize, &out[row]);
        benchmark::DoNotOptimize(out.data());
    }
    SetNoiseVectorKernel(true);
}

void BM_MarbleColorAt(benchmark::State& state) { SphereColorAt(state, Marble, 1.0f); }
BENCHMARK(BM_MarbleColorAt)->Unit(benchmark::kMillisecond);
void BM_MarbleColorRow(benchmark::State& state) { SphereColorRow(state, Marble, 1.0f); }
BENCHMARK(BM_MarbleColorRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Factor 10 turns a coordinate of 0.5 into 5 before the texture sees it. The row form below has to
// use the same factor, or the two times would be for different points.
void BM_WoodColorAt(benchmark::State& state) { SphereColorAt(state, Wood, 10.0f); }
BENCHMARK(BM_WoodColorAt)->Unit(benchmark::kMillisecond);
void BM_WoodColorRow(benchmark::State& state) { SphereColorRow(state, Wood, 10.0f); }
BENCHMARK(BM_WoodColorRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckerColorAt(benchmark::State& state) { SphereColorAt(state, MarbleWoodChecker, 10.0f); }
BENCHMARK(BM_CheckerColorAt)->Unit(benchmark::kMillisecond);
void BM_CheckerColorRow(benchmark::State& state) {
    SphereColorRow(state, MarbleWoodChecker, 10.0f);
}
BENCHMARK(BM_CheckerColorRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
