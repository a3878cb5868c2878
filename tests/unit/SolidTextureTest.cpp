#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

namespace {

const Vec3 kRed{255, 0, 0};
const Vec3 kBlue{0, 0, 255};

std::unique_ptr<SolidTexture> Flat(const Vec3& c) { return std::make_unique<SolidColor>(c); }

bool Same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

TEST(SolidTexture, NormaliserStopsAtAlphaMinusOne) {
    struct Case {
        float alpha;
        float expected;
    } cases[] = {
        {2.0f, 1.0f},                                        // one term, not five octaves
        {2.5f, 1.4f},                                        // i = 0, 1
        {3.0f, 1.0f + 1.0f / 3.0f},                          // i = 0, 1
        {4.5f, 1.0f + 1 / 4.5f + 1 / 20.25f + 1 / 91.125f},  // i = 0..3
        {1.0f, 1.0f},  // empty sum: kept at 1 rather than dividing by zero
        {0.5f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NoiseNormaliser(c.alpha), c.expected) << c.alpha;
}

TEST(SolidTexture, CheckerPicksChildBySignOfEachAxis) {
    SolidChecker checker(Flat(kRed), Flat(kBlue), Vec3{10, 10, 10});
    struct Case {
        Vec3 p;
        bool first;
    } cases[] = {
        {{0, 10, 0}, true},    // the red texel of the checker texture
        {{4.9f, 0, 0}, true},  // |m| 4 below half a cell
        {{5, 0, 0}, false},    // |m| 5 is not below 5
        {{15, 0, 0}, false},   {{19.9f, 0, 0}, false}, {{20, 0, 0}, true},
        {{-0.5f, 0, 0}, true},  // truncates to 0, so cell 0 reaches past the origin
        {{-3, 0, 0}, false},    // negative i flips the sign
        {{-7, 0, 0}, true},    {{5, 5, 0}, true},  // two flips cancel
        {{5, 5, 5}, false},    {{-3, -3, -3}, false},
    };
    for (const Case& c : cases) {
        const Vec3 got = checker.ColorAt(c.p);
        EXPECT_TRUE(Same(got, c.first ? kRed : kBlue)) << c.p.x << ' ' << c.p.y << ' ' << c.p.z;
    }
    // A degenerate cell must not divide by zero.
    SolidChecker thin(Flat(kRed), Flat(kBlue), Vec3{0.5f, 10, 10});
    EXPECT_TRUE(Same(thin.ColorAt({3, 0, 0}), kRed));
    EXPECT_TRUE(Same(thin.ColorAt({-3, 0, 0}), kBlue));
}

TEST(SolidTexture, ScaleDividesThePointButChildrenSeeItAsGiven) {
    // The outer checker is scaled; its inner checker must see the unscaled point.
    auto inner = std::make_unique<SolidChecker>(Flat(kRed), Flat(kBlue), Vec3{10, 10, 10});
    SolidChecker outer(std::move(inner), Flat(Vec3{0, 255, 0}), Vec3{10, 10, 10});
    EXPECT_TRUE(Same(outer.ColorAt({6, 0, 0}), Vec3{0, 255, 0}));
    outer.SetScale(2, 2, 2);
    EXPECT_EQ(outer.scale.x, 2.0f);
    // Outer sees 3 (first child); inner sees 6 (its second child).
    EXPECT_TRUE(Same(outer.ColorAt({6, 0, 0}), kBlue));
}

TEST(SolidTexture, NoiseBlendAndRingsFollowTheirNoise) {
    const Vec3 light{250, 184, 122}, dark{70, 29, 10};
    SeedRandom(4242);
    PerlinNoise reference;
    SeedRandom(4242);
    SolidNoiseBlend blend(Flat(light), Flat(dark), Vec3{5, 2, 4}, 2.0f, 6);
    const uint32_t afterBlend = RandomState();
    SeedRandom(4242);
    SolidNoiseRings rings(Flat(light), Flat(dark), Vec3{5, 2, 4}, 2.0f, 6, 18);
    EXPECT_EQ(RandomState(), afterBlend);
    // Each builds its noise from the stream as it stands.
    EXPECT_EQ(
        std::memcmp(blend.noise.permutation, reference.permutation, sizeof reference.permutation),
        0);
    EXPECT_EQ(std::memcmp(rings.noise.gradients, reference.gradients, sizeof reference.gradients),
              0);
    EXPECT_EQ(blend.normaliser, 1.0f);

    // Real noise of this kind stays within about +-0.45, so the blend never clamps and the
    // rings never go negative. Stretched gradients reach both, to exercise those branches.
    for (PerlinNoise* n : {&reference, &blend.noise, &rings.noise})
        for (auto& g : n->gradients)
            for (float& c : g) c *= 8.0f;

    int clampedHigh = 0, clampedLow = 0, overshoot = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec3 p{-9.0f + 0.731f * (i % 25), 0.377f * (i / 25) - 3.0f, 1.3f * (i % 7)};
        const float f = reference.Fractal3(p.x / 5, p.y / 2, p.z / 4, 2.0f, 6);

        float x = f / 2.0f + 0.5f;
        x = x > 1 ? 1 : (x < 0 ? 0 : x);
        const Vec3 b = blend.ColorAt(p);
        const Vec3 want = dark * x + light * (1 - x);
        ASSERT_FLOAT_EQ(b.x, want.x) << i;
        ASSERT_FLOAT_EQ(b.z, want.z) << i;
        if (Same(b, dark)) ++clampedHigh;
        if (Same(b, light)) ++clampedLow;

        const float rx = (f / 2.0f + 0.5f) * 18.0f;
        const float frac = rx - static_cast<float>(static_cast<int>(rx));
        const Vec3 r = rings.ColorAt(p);
        ASSERT_FLOAT_EQ(r.y, dark.y * frac + light.y * (1 - frac)) << i;
        if (rx < 0) {
            // Negative ring coordinates push past the light colour, unclamped.
            EXPECT_GE(r.x, light.x);
            if (r.x > light.x) ++overshoot;
        } else {
            EXPECT_GE(r.x, dark.x);
            EXPECT_LE(r.x, light.x);
        }
    }
    // The sample reaches the clamps and the negative rings, so the checks above bite.
    EXPECT_GT(clampedHigh + clampedLow, 0);
    EXPECT_GT(overshoot, 0);
}

namespace {

// Rows of bake-like points: the unit sphere as the bakes sample it, times the factor the
// bakes use, and the same points flipped and pushed far out.
std::vector<Vec3> RowPoints() {
    std::vector<Vec3> points;
    for (int row = 0; row < kBakeSize; row += 3)
        for (int column = 0; column < kBakeSize; ++column) {
            const Vec3 p = SpherePoint(row, column);
            points.push_back(p);
            points.push_back(p * 10.0f);
            points.push_back(p * -37.5f + Vec3{1000, -2000, 5});
        }
    return points;
}

void ExpectRowMatchesColorAt(const SolidTexture& texture, const std::vector<Vec3>& points) {
    const int total = static_cast<int>(points.size());
    std::vector<Vec3> want(total), got(total, Vec3{-1, -1, -1});
    for (int i = 0; i < total; ++i) want[i] = texture.ColorAt(points[i]);
    // One long call (several internal pieces), then rows of odd lengths.
    texture.ColorRow(points.data(), total, got.data());
    ASSERT_EQ(std::memcmp(want.data(), got.data(), total * sizeof(Vec3)), 0);
    std::fill(got.begin(), got.end(), Vec3{-1, -1, -1});
    for (int start = 0, size = 1; start < total; start += size, size = size * 3 % 301 + 1)
        texture.ColorRow(&points[start], std::min(size, total - start), &got[start]);
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(std::memcmp(&want[i], &got[i], sizeof(Vec3)), 0)
            << i << ": " << want[i].x << ' ' << want[i].y << ' ' << want[i].z << " vs " << got[i].x
            << ' ' << got[i].y << ' ' << got[i].z;
}

}  // namespace

TEST(SolidTexture, ColorRowIsBitIdenticalToColorAt) {
    const Vec3 light{250, 184, 122}, dark{70, 29, 10};
    const Vec3 white{230, 225, 215}, black{30, 25, 40};
    // Built as the bakes build them: tables drawn from the seeded stream in tree order.
    SeedRandom(20261216);
    const SolidNoiseBlend marble(Flat(white), Flat(black), Vec3{1, 1, 1}, 2.0f, 6);
    const SolidNoiseRings wood(Flat(light), Flat(dark), Vec3{20, 160, 20}, 2.0f, 6, 18);
    std::unique_ptr<SolidTexture> cellMarble =
        std::make_unique<SolidNoiseBlend>(Flat(white), Flat(black), Vec3{5, 5, 5}, 2.0f, 6);
    std::unique_ptr<SolidTexture> cellWood =
        std::make_unique<SolidNoiseRings>(Flat(light), Flat(dark), Vec3{10, 80, 10}, 2.0f, 6, 18);
    const SolidChecker checker(std::move(cellMarble), std::move(cellWood), Vec3{10, 10, 10});

    // Stretched gradients drive the blend into both clamps and the rings below zero, so
    // every branch of the mix is taken. Nested and scaled, a checker passes a child its
    // points unscaled.
    SolidNoiseBlend loud(Flat(white), Flat(black), Vec3{3, 2, 4}, 3.0f, 4);
    auto loudRings =
        std::make_unique<SolidNoiseRings>(Flat(light), Flat(dark), Vec3{3, 2, 4}, 2.0f, 5, 7);
    for (PerlinNoise* n : {&loud.noise, &loudRings->noise})
        for (auto& g : n->gradients)
            for (float& c : g) c *= 8.0f;
    auto inner = std::make_unique<SolidChecker>(std::move(loudRings), Flat(kRed), Vec3{3, 7, 2});
    SolidChecker nested(std::move(inner), Flat(kBlue), Vec3{10, 10, 10});
    nested.SetScale(2, 0.5f, 3);

    const SolidColor flat(kRed);

    const std::vector<Vec3> points = RowPoints();
    for (bool vector : {true, false}) {
        SCOPED_TRACE(vector ? "vector kernel" : "scalar path");
        SetNoiseVectorKernel(vector);
        const std::pair<const char*, const SolidTexture*> cases[] = {
            {"marble", &marble}, {"wood", &wood},     {"checker", &checker},
            {"loud", &loud},     {"nested", &nested}, {"flat", &flat},
        };
        for (const auto& [name, texture] : cases) {
            SCOPED_TRACE(name);
            ExpectRowMatchesColorAt(*texture, points);
        }
    }
    SetNoiseVectorKernel(true);
}
