#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Random.h"
#include "render/PerlinNoise.h"

namespace {

// The generator advanced by hand, independent of the code under test.
uint32_t Advance(uint32_t state, int steps) {
    for (int i = 0; i < steps; ++i) state = state * 214013u + 2531011u;
    return state;
}

int RawAfter(uint32_t state, int steps) {
    return static_cast<int>((Advance(state, steps) >> 16) & 32767u);
}

}  // namespace

TEST(PerlinNoise, TablesComeFromTheStreamInOrder) {
    SeedRandom(1);
    const PerlinNoise noise;
    // 256 entries of six draws each, then 255 for the shuffle.
    EXPECT_EQ(RandomState(), Advance(1, 256 * 6 + 255));

    // Gradient 0 is made of draws 4 to 6; draws 1 to 3 are thrown away.
    const float gx = RawAfter(1, 4) * (1.0f / 32767.0f);
    const float gy = RawAfter(1, 5) * (1.0f / 32767.0f);
    const float gz = RawAfter(1, 6) * (1.0f / 32767.0f);
    const float len = std::sqrt(gx * gx + gy * gy + gz * gz);
    EXPECT_FLOAT_EQ(noise.gradients[0][0], gx / len);
    EXPECT_FLOAT_EQ(noise.gradients[0][1], gy / len);
    EXPECT_FLOAT_EQ(noise.gradients[0][2], gz / len);

    // The shuffle replayed from the raw values that follow the gradient draws.
    int values[256];
    for (int i = 0; i < 256; ++i) values[i] = i;
    for (int k = 255, step = 1; k > 0; --k, ++step) {
        const int r = RawAfter(1, 256 * 6 + step);
        const double s = (2.0 * r / 32767.0 - 1.0) * 127.0;
        std::swap(values[k], values[static_cast<int>(s) + 128]);
    }
    for (int i = 0; i < 256; ++i) EXPECT_EQ(noise.permutation[i], values[i]) << i;
}

TEST(PerlinNoise, TableShape) {
    SeedRandom(987654321u);
    const PerlinNoise a;
    SeedRandom(987654321u);
    const PerlinNoise b;
    EXPECT_EQ(std::memcmp(a.permutation, b.permutation, sizeof a.permutation), 0);
    EXPECT_EQ(std::memcmp(a.gradients, b.gradients, sizeof a.gradients), 0);

    EXPECT_EQ(a.permutation[0], 0);
    int seen[256] = {};
    for (int i = 0; i < 256; ++i) {
        ASSERT_GE(a.permutation[i], 0);
        ASSERT_LT(a.permutation[i], 256);
        ++seen[a.permutation[i]];
        const float* g = a.gradients[i];
        EXPECT_GE(std::min({g[0], g[1], g[2]}), 0.0f) << i;
        EXPECT_NEAR(g[0] * g[0] + g[1] * g[1] + g[2] * g[2], 1.0f, 1e-6f) << i;
    }
    for (int v = 0; v < 256; ++v) EXPECT_EQ(seen[v], 1) << v;
    for (int i = 0; i < 258; ++i) {
        EXPECT_EQ(a.permutation[256 + i], a.permutation[i]);
        EXPECT_EQ(std::memcmp(a.gradients[256 + i], a.gradients[i], sizeof a.gradients[i]), 0);
    }
}

TEST(PerlinNoise, SharedInstanceIsBuiltFromTheUnseededStream) {
    SeedRandom(1);
    const PerlinNoise fresh;
    const PerlinNoise& shared = SharedNoise();
    EXPECT_EQ(shared.permutation[0], 0);
    EXPECT_EQ(std::memcmp(shared.permutation, fresh.permutation, sizeof fresh.permutation), 0);
    EXPECT_EQ(std::memcmp(shared.gradients, fresh.gradients, sizeof fresh.gradients), 0);
}

TEST(PerlinNoise, ZeroAtLatticePoints) {
    const PerlinNoise& noise = SharedNoise();
    const float coords[] = {0, 1, -1, 7, -13, 255, 256, 1000, -4000};
    for (float x : coords)
        for (float y : coords)
            for (float z : coords)
                EXPECT_EQ(noise.Noise3(x, y, z), 0.0f) << x << ' ' << y << ' ' << z;
    // Between lattice points it is not flat.
    int nonZero = 0;
    for (int i = 0; i < 50; ++i)
        if (noise.Noise3(0.37f * i, 0.21f * i + 0.5f, 0.13f * i + 0.25f) != 0.0f) ++nonZero;
    EXPECT_GT(nonZero, 45);
}

TEST(PerlinNoise, NoiseIsContinuousAcrossCells) {
    const PerlinNoise& noise = SharedNoise();
    // Approaching a lattice plane from both sides gives nearly the same value.
    for (float y : {0.3f, 2.6f, -5.2f}) {
        const float below = noise.Noise3(2.999f, y, 0.5f);
        const float above = noise.Noise3(3.0f, y, 0.5f);
        EXPECT_NEAR(below, above, 0.01f);
    }
}

TEST(PerlinNoise, FractalSumsOneTermFewerThanAsked) {
    const PerlinNoise& noise = SharedNoise();
    const float x = 0.3f, y = 1.7f, z = -2.45f;
    EXPECT_EQ(noise.Fractal3(x, y, z, 2, 1), 0.0f);
    EXPECT_EQ(noise.Fractal3(x, y, z, 2, 0), 0.0f);
    EXPECT_EQ(noise.Fractal3(x, y, z, 2, -4), 0.0f);
    EXPECT_EQ(noise.Fractal3(x, y, z, 2, 2), noise.Noise3(x, y, z));
    EXPECT_EQ(noise.Fractal3(x, y, z, 3, 2), noise.Noise3(x, y, z));
    // Frequency doubles, amplitude falls by 1/alpha.
    const float three = noise.Noise3(x, y, z) + noise.Noise3(2 * x, 2 * y, 2 * z) / 3.0f +
                        noise.Noise3(4 * x, 4 * y, 4 * z) / 9.0f;
    EXPECT_NEAR(noise.Fractal3(x, y, z, 3, 4), three, 1e-6f);
}
