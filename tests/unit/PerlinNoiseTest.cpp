/*
 * Tests the noise tables, the scalar noise functions and the batch version against each other. The
 * tables are rebuilt by hand from the random stream, which pins both the number and the order of
 * the draws. The scalar functions are checked by their mathematical properties, and then serve as
 * the reference that the batch must match bit for bit, with the vector kernel on and off. That
 * kernel switch and the random state are global, so tests seed before building tables and restore
 * the switch afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "common/Random.h"
#include "render/PerlinNoise.h"

namespace {

// The generator advanced by hand, independent of the code under test.
uint32_t Advance(uint32_t state, int steps) {
    // Relies on unsigned 32-bit wraparound as the modulus of the generator.
    for (int i = 0; i < steps; ++i) state = state * 214013u + 2531011u;
    return state;
}

int RawAfter(uint32_t state, int steps) {
    // The draw is 15 bits taken from the upper half of the state, 0 to 32767. From seed 1, one
    // step gives state 2745024 and the draw 41.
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
    // Slots 255 down to 1 are each swapped once, which accounts for the 255 draws after the
    // gradients.
    for (int k = 255, step = 1; k > 0; --k, ++step) {
        const int r = RawAfter(1, 256 * 6 + step);
        // s runs from -127 to 127, so the partner slot lies between 1 and 255: a draw of 0 gives
        // slot 1 and 32767 gives slot 255. Slot 0 is never touched, which is why permutation[0]
        // stays 0.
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
        // Together with the check for a count of one below, this proves that the table is a
        // permutation, with no value lost or doubled.
        ++seen[a.permutation[i]];
        const float* g = a.gradients[i];
        EXPECT_GE(std::min({g[0], g[1], g[2]}), 0.0f) << i;
        EXPECT_NEAR(g[0] * g[0] + g[1] * g[1] + g[2] * g[2], 1.0f, 1e-6f) << i;
    }
    for (int v = 0; v < 256; ++v) EXPECT_EQ(seen[v], 1) << v;
    // The tables hold 514 entries, the first 256 repeated and then two more, so that an index
    // slightly beyond 255 reads the same as its wrapped value.
    for (int i = 0; i < 258; ++i) {
        EXPECT_EQ(a.permutation[256 + i], a.permutation[i]);
        EXPECT_EQ(std::memcmp(a.gradients[256 + i], a.gradients[i], sizeof a.gradients[i]), 0);
    }
}

TEST(PerlinNoise, SharedInstanceIsBuiltFromTheUnseededStream) {
    SeedRandom(1);
    const PerlinNoise fresh;
    // Building fresh has already moved the stream on, so a shared table drawn from the current
    // state at this point would differ.
    const PerlinNoise& shared = SharedNoise();
    EXPECT_EQ(shared.permutation[0], 0);
    EXPECT_EQ(std::memcmp(shared.permutation, fresh.permutation, sizeof fresh.permutation), 0);
    EXPECT_EQ(std::memcmp(shared.gradients, fresh.gradients, sizeof fresh.gradients), 0);
}

// At a lattice point the offset to its own corner is zero and so is the dot product with any
// gradient. The coordinates beyond 255 and below zero check that this also holds where the table
// index wraps.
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
        // The two x values lie 0.001 apart but in different cells, so they use different corner
        // gradients.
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
    // Asking for 4 terms sums three octaves, with weights 1, 1/3 and 1/9 for alpha 3.
    EXPECT_NEAR(noise.Fractal3(x, y, z, 3, 4), three, 1e-6f);
}

namespace {

// Restores the kernel choice a test changed.
struct KernelGuard {
    // The destructor also runs when a failed ASSERT leaves the test early. It always switches the
    // kernel on, whatever the setting was before.
    ~KernelGuard() { SetNoiseVectorKernel(true); }
};

// Coordinates are kept in three separate arrays because the batch call takes one pointer per axis;
// all three have the same length.
struct Points {
    std::vector<float> x, y, z;
    void Add(float a, float b, float c) {
        x.push_back(a);
        y.push_back(b);
        z.push_back(c);
    }
};

// Points of every awkward kind: both signs, lattice planes and their float neighbours, the
// octave's wrap of the 256 table, and magnitudes where the fraction runs out. limit keeps
// every octave's coordinate inside int range (the scalar cast is undefined beyond it).
Points AwkwardPoints(float limit) {
    Points p;
    std::vector<float> axis = {0.0f, -0.0f, 0.5f, -0.5f, 1e-30f, -1e-30f, 1e-40f};
    for (float v : {1.0f, 2.0f, 3.0f, 255.0f, 256.0f, 257.0f, 4095.0f, 4096.0f, 65536.0f}) {
        for (float s : {1.0f, -1.0f}) {
            axis.push_back(s * v);
            axis.push_back(std::nextafter(s * v, 0.0f));
            axis.push_back(std::nextafter(s * v, s * 2 * v));
        }
    }
    for (float v : {1e5f, 1.5e6f, 1.6777216e7f, 3.1e7f, 6.0e7f, 1.0e9f, 2.0e9f})
        if (v <= limit) {
            // From 2^24 = 16777216 on, a float has no bits left for a fraction, so the 0.25 is
            // rounded away and the point falls on a lattice plane.
            axis.push_back(v + 0.25f);
            axis.push_back(-v - 0.75f);
        }
    // Each axis value meets every third value as y, with one z picked by a stride of 7. For 75
    // axis values that makes 1875 points, where all combinations would be 421875.
    for (float a : axis)
        for (size_t k = 0; k < axis.size(); k += 3)
            p.Add(a, axis[k], axis[(k * 7 + 1) % axis.size()]);
    // A spread of ordinary points, from a generator of the test's own.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a
        // float holds exactly.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 4000; ++i) {
        const float range = i < 2000 ? 20.0f : 3000.0f;
        p.Add((next() - 0.5f) * range, (next() - 0.5f) * range, (next() - 0.5f) * range);
    }
    return p;
}

// Compares bytes instead of values, because == would accept -0 for +0.
void ExpectBatchMatchesScalar(const PerlinNoise& noise, const Points& p, float alpha, int n) {
    const int total = static_cast<int>(p.x.size());
    std::vector<float> want(total), got(total);
    for (int i = 0; i < total; ++i) want[i] = noise.Fractal3(p.x[i], p.y[i], p.z[i], alpha, n);
    // Whole, then in pieces whose sizes leave tails of every length below eight.
    noise.Fractal3Batch(p.x.data(), p.y.data(), p.z.data(), total, alpha, n, got.data());
    ASSERT_EQ(std::memcmp(want.data(), got.data(), total * sizeof(float)), 0)
        << "alpha " << alpha << " n " << n;
    // Overwrites the results of the whole run, so that an element the pieces skip can't pass on
    // its old value.
    std::fill(got.begin(), got.end(), 123.0f);
    // Piece sizes go 0, 1, 2 up to 19 and start over; the empty piece moves nothing forward but
    // must do no harm.
    for (int start = 0, size = 0; start < total; start += size, size = (size + 1) % 20) {
        const int m = std::min(size, total - start);
        noise.Fractal3Batch(&p.x[start], &p.y[start], &p.z[start], m, alpha, n, &got[start]);
    }
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(std::memcmp(&want[i], &got[i], sizeof(float)), 0)
            << i << ": " << p.x[i] << ' ' << p.y[i] << ' ' << p.z[i] << " n " << n << " want "
            << want[i] << " got " << got[i];
}

}  // namespace

TEST(PerlinNoise, VectorKernelRunsWhereTheCpuHasOne) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // Expects the kernel to be switched on when the test starts, so any test that turns it off has
    // to restore it.
    EXPECT_EQ(NoiseVectorKernelActive(), __builtin_cpu_supports("avx2") != 0);
#endif
    KernelGuard guard;
    SetNoiseVectorKernel(false);
    EXPECT_FALSE(NoiseVectorKernelActive());
}

TEST(PerlinNoise, BatchIsBitIdenticalToFractal3OnBothPaths) {
    KernelGuard guard;
    SeedRandom(777);
    const PerlinNoise seeded;
    const Points wide = AwkwardPoints(2.0e9f);    // one octave
    const Points narrow = AwkwardPoints(6.0e7f);  // up to six octaves (x 32)
    for (bool vector : {true, false}) {
        SCOPED_TRACE(vector ? "vector kernel" : "scalar path");
        SetNoiseVectorKernel(vector);
        // Two different tables are used, so a batch that read the shared one regardless of its
        // object would be caught.
        for (const PerlinNoise* noise : {&SharedNoise(), &seeded}) {
            ExpectBatchMatchesScalar(*noise, wide, 2.0f, 2);
            for (int n : {-3, 0, 1, 3, 6})
                for (float alpha : {2.0f, 3.0f, 0.7f})
                    ExpectBatchMatchesScalar(*noise, narrow, alpha, n);
        }
    }
}

TEST(PerlinNoise, BatchOfFewOctavesIsZeroAndEmptyBatchWritesNothing) {
    const PerlinNoise& noise = SharedNoise();
    // Nine points make one full group of eight and a tail of one, so both get the zero fill.
    const float x[9] = {0.3f, -1.2f, 5.5f, 7, 8, 9, 10, 11, 12};
    float out[10];
    for (int n : {1, 0, -5}) {
        std::fill(std::begin(out), std::end(out), 9.0f);
        noise.Fractal3Batch(x, x, x, 9, 2.0f, n, out);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(out[i], 0.0f) << i;
            // The zeros must be positive, since -0 would differ in its bits.
            EXPECT_FALSE(std::signbit(out[i])) << i;
        }
        EXPECT_EQ(out[9], 9.0f);  // nothing past count
    }
    out[0] = 9.0f;
    noise.Fractal3Batch(x, x, x, 0, 2.0f, 6, out);
    EXPECT_EQ(out[0], 9.0f);
}
