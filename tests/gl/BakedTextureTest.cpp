/*
 * Bakes textures with the makers, reads them back from GL and checks the bytes against rules that
 * can be worked out independently. Two pieces of state outlive a single call: the random stream,
 * which the noise-based makers draw from, and the bake thread count. Tests that compare pictures
 * therefore seed the stream right before each maker, and the fixture puts the thread count back.
 * Texel (row, column) belongs to SpherePoint(row, column), which the last test uses to recompute
 * whole pictures point by point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "common/Random.h"
#include "common/Vec3.h"
#include "render/GLHeaders.h"
#include "render/PerlinNoise.h"
#include "render/SolidColor.h"
#include "render/SolidNoiseBlend.h"
#include "render/SolidNoiseRings.h"
#include "render/SphereBake.h"
#include "render/Texture.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/gl/TextureConventions.h"

namespace {

constexpr int kSize = 256;

// Steps a random state by hand, one step for each draw, so a test can say where the stream must
// stand. The unsigned product wraps modulo 2^32, which is part of the recurrence. Example:
// Advance(1, 1) is 214013 + 2531011 = 2745024.
uint32_t Advance(uint32_t state, int steps) {
    for (int i = 0; i < steps; ++i) state = state * 214013u + 2531011u;
    return state;
}

class BakedTexture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.CreateAndBind());
        savedThreads = BakeThreadCount();
    }
    // The thread count outlives the fixture, so a test that changes it would otherwise alter how
    // later tests bake.
    void TearDown() override { SetBakeThreadCount(savedThreads); }

    // The buffer holds 256 * 256 * 4 = 262144 bytes, the size of a kSize square RGBA level.
    static std::vector<uint8_t> Texels(const Texture& t) {
        std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize * 4);
        glBindTexture(GL_TEXTURE_2D, t.name);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        EXPECT_EQ(w, kSize);
        EXPECT_EQ(h, kSize);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    // Rows follow each other without padding, four bytes a texel: At(texels, 128, 0) is byte 128 *
    // 256 * 4 = 131072. The pointer is good only while the vector lives.
    static const uint8_t* At(const std::vector<uint8_t>& texels, int row, int column) {
        return &texels[(static_cast<size_t>(row) * kSize + column) * 4];
    }

    OffscreenSurface surface{8, 8};
    // TearDown runs even when SetUp stops at its assertion, and then it is this 1 that gets set.
    int savedThreads = 1;
};

// Every maker, with the random draws a ball would make before calling it.
struct Maker {
    const char* name;
    std::function<bool(Texture&)> make;
    int noiseObjects;  // tables drawn from the stream while building the tree
};

// The last number in each entry is what the stream check multiplies by. Sky has 0 although it is
// noisy, because it reads the shared noise instead of building its own.
std::vector<Maker> Makers() {
    return {
        {"marble",
         [](Texture& t) {
             return t.MakeMarble({230, 220, 210}, {20, 40, 30});
         },
         1},
        {"wood", [](Texture& t) { return t.MakeWood(); }, 1},
        {"checker1",
         [](Texture& t) {
             return t.MakeChecker1({255, 0, 0}, {0, 0, 255});
         },
         0},
        {"checker2",
         [](Texture& t) {
             return t.MakeChecker2({230, 220, 210}, {20, 40, 30});
         },
         2},
        {"sky",
         [](Texture& t) {
             return t.MakeSky({255, 200, 120}, {40, 60, 160}, {0, 0, 0}, 3, 3, 6);
         },
         0},
    };
}

}  // namespace

// The points fit a polar angle of 180 * row / 256 degrees from +z and a turn of 360 * column / 256
// degrees from +y towards +x. Row 64 is 45 degrees down, hence 0.7071 for both y and z. At row 0
// the column makes no difference.
TEST(SphereBake, PointsRunFromThePoleAroundZ) {
    auto expectPoint = [](int row, int column, float x, float y, float z) {
        // The small tolerance is needed because float sines and cosines miss exact zeros at the
        // quarter turns.
        const Vec3 p = SpherePoint(row, column);
        EXPECT_NEAR(p.x, x, 1e-6f) << row << ' ' << column;
        EXPECT_NEAR(p.y, y, 1e-6f) << row << ' ' << column;
        EXPECT_NEAR(p.z, z, 1e-6f) << row << ' ' << column;
    };
    expectPoint(0, 0, 0, 0, 1);
    expectPoint(0, 200, 0, 0, 1);
    expectPoint(128, 0, 0, 1, 0);   // equator, +y
    expectPoint(128, 64, 1, 0, 0);  // a quarter turn later, +x
    expectPoint(128, 192, -1, 0, 0);
    expectPoint(64, 0, 0, 0.70710678f, 0.70710678f);
}

TEST_F(BakedTexture, EveryMakerFollowsTheConventionsAndDrawsInOrder) {
    for (const Maker& m : Makers()) {
        SCOPED_TRACE(m.name);
        // Seeding inside the loop gives each maker the same start. One noise is 256 * 6 + 255 =
        // 1791 draws, so marble and wood must move the stream by 1791, checker2 by 3582, checker1
        // and sky not at all.
        SeedRandom(777);
        Texture t;
        ASSERT_TRUE(m.make(t));
        // Each embedded noise draws 256 * 6 + 255 values at construction, nothing else does.
        EXPECT_EQ(RandomState(), Advance(777, m.noiseObjects * (256 * 6 + 255)));
        EXPECT_NE(t.name, 0u);
        EXPECT_EQ(t.width, kSize);
        EXPECT_EQ(t.height, kSize);
        ExpectTextureConventions(t);
        GLint v = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &v);
        EXPECT_EQ(v, GL_RGBA);

        // Row 0 is the pole, one point repeated.
        const auto texels = Texels(t);
        for (int j = 1; j < kSize; ++j)
            ASSERT_EQ(std::memcmp(At(texels, 0, j), At(texels, 0, 0), 4), 0) << j;
        // ...and the picture is not one colour everywhere.
        bool varies = false;
        // Walks down one column and stops at the first texel that differs from the pole.
        for (int i = 1; i < kSize && !varies; ++i)
            varies = std::memcmp(At(texels, i, 17), At(texels, 0, 0), 4) != 0;
        EXPECT_TRUE(varies);
    }
}

TEST_F(BakedTexture, TwoThreadsBakeTheSameBytesAsOne) {
    for (const Maker& m : Makers()) {
        SCOPED_TRACE(m.name);
        std::vector<uint8_t> pictures[2];
        for (int threads : {1, 2}) {
            SetBakeThreadCount(threads);
            ASSERT_EQ(BakeThreadCount(), threads);
            // Seeded again for each thread count, so both passes build the same noise tables and
            // only the split of the work differs.
            SeedRandom(31337);
            Texture t;
            ASSERT_TRUE(m.make(t));
            // The thread count doubles as the index: 1 fills pictures[0], 2 fills pictures[1].
            pictures[threads - 1] = Texels(t);
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

TEST_F(BakedTexture, SameSeedSamePicture) {
    std::vector<uint8_t> pictures[2];
    for (auto& picture : pictures) {
        SeedRandom(5);
        Texture t;
        t.MakeChecker2({220, 230, 240}, {30, 20, 10});
        picture = Texels(t);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    // The same colours with another seed must give another picture, which shows that the noise
    // really comes from the stream.
    SeedRandom(6);
    Texture other;
    other.MakeChecker2({220, 230, 240}, {30, 20, 10});
    EXPECT_FALSE(Texels(other) == pictures[0]);
}

TEST_F(BakedTexture, Checker1IsPureRedOrBlue) {
    Texture t;
    t.MakeChecker1({255, 0, 0}, {0, 0, 255});
    const auto texels = Texels(t);
    const uint8_t red[] = {255, 0, 0, 255}, blue[] = {0, 0, 255, 255};
    // Row 128, column 0 is the point +y on the equator. Fixing it to the first colour catches
    // swapped colours, which the counts below would let through.
    EXPECT_EQ(std::memcmp(At(texels, 128, 0), red, 4), 0);
    int reds = 0, blues = 0;
    for (int i = 0; i < kSize; ++i)
        for (int j = 0; j < kSize; ++j) {
            const uint8_t* p = At(texels, i, j);
            if (std::memcmp(p, red, 4) == 0)
                ++reds;
            else if (std::memcmp(p, blue, 4) == 0)
                ++blues;
            else
                ADD_FAILURE() << "texel " << i << ' ' << j << " is neither red nor blue";
        }
    // Only a floor, out of 65536 texels: both colours must cover a real share of the sphere.
    EXPECT_GT(reds, 1000);
    EXPECT_GT(blues, 1000);
}

TEST_F(BakedTexture, MarbleHasAlpha20AndRaisedContrast) {
    // Both colours equal, so the blend is that colour wherever the noise goes:
    // 40 drops to 0, 200 rises past 255, 100 becomes about 100.
    Texture t;
    // The stretch is (v - 50) * 2, then a clamp to 0..255: 40 gives -20 and so 0, 200 gives 300
    // and so 255, 100 gives 100.
    t.MakeMarble({40, 200, 100}, {40, 200, 100});
    const auto texels = Texels(t);
    for (size_t k = 0; k < texels.size(); k += 4) {
        ASSERT_EQ(texels[k + 0], 0) << k;
        ASSERT_EQ(texels[k + 1], 255) << k;
        // The blend weights may add up to a hair under one, and the conversion to a byte cuts the
        // fraction off, so 99 is allowed as well as 100.
        ASSERT_GE(texels[k + 2], 99) << k;
        ASSERT_LE(texels[k + 2], 100) << k;
        ASSERT_EQ(texels[k + 3], 20) << k;
    }

    // A light ground with dark veins: every texel lies between the two stretched colours,
    // and the noise spreads them well apart.
    Texture veined;
    // Red runs between 230, stretched to 360 and clamped to 255, and 30, stretched to -40 and
    // clamped to 0. The spread checked at the end is taken from that channel.
    veined.MakeMarble({230, 240, 250}, {30, 20, 60});
    const auto v = Texels(veined);
    int lowest = 255, highest = 0;
    for (size_t k = 0; k < v.size(); k += 4) {
        ASSERT_EQ(v[k + 3], 20);
        ASSERT_GE(v[k + 2], 19);  // (60 - 50) * 2, less a rounding step
        lowest = std::min<int>(lowest, v[k]);
        highest = std::max<int>(highest, v[k]);
    }
    EXPECT_GT(highest - lowest, 100);
}

TEST_F(BakedTexture, SkyWithTwoOctavesIsAllColourC) {
    Texture t;
    // White and green would show at once if A or B got into any texel; with the last argument at
    // 2, none may.
    t.MakeSky({255, 255, 255}, {0, 255, 0}, {12, 34, 56}, 3, 3, 2.0f);
    const auto texels = Texels(t);
    const uint8_t c[] = {12, 34, 56, 255};
    for (size_t k = 0; k < texels.size(); k += 4) ASSERT_EQ(std::memcmp(&texels[k], c, 4), 0) << k;
}

TEST_F(BakedTexture, SkyRunsFromColourCThroughBToA) {
    // Red for A, green for B, black for C: each texel is a blend of two neighbours only.
    Texture t;
    // One channel for each colour makes the stage of the blend readable from a texel: red means A
    // has a share, green alone means B over C, neither means C.
    t.MakeSky({255, 0, 0}, {0, 255, 0}, {0, 0, 0}, 4, 3, 6.0f);
    const auto texels = Texels(t);
    int black = 0, pureGreenish = 0, reddish = 0;
    for (size_t k = 0; k < texels.size(); k += 4) {
        const int r = texels[k], g = texels[k + 1];
        ASSERT_EQ(texels[k + 2], 0);
        ASSERT_EQ(texels[k + 3], 255);
        // Halfway between B and A both channels are 127.5 and are cut to 127, a sum of 254. Two
        // cuts lose less than 2 in all, and the bound of 253 leaves room for float rounding.
        if (r > 0) {
            // Between B and A: the two weights add up to one.
            ASSERT_GE(r + g, 253) << k;
            ASSERT_LE(r + g, 255) << k;
            ++reddish;
        } else if (g > 0) {
            ++pureGreenish;
        } else {
            ++black;
        }
    }
    // All three stages must occur, or the checks in the loop could pass without having tested a
    // blend.
    EXPECT_GT(black, 0);
    EXPECT_GT(pureGreenish, 0);
    EXPECT_GT(reddish, 0);
}

// The bakes colour whole rows at a time; every texel must still be what its own point
// gives, through the point-by-point evaluation, for the noise composites and the sky.
TEST_F(BakedTexture, RowBakesMatchPointByPointColours) {
    // Compares a whole picture byte for byte with at(), which must fill all four bytes, as the
    // buffer is reused from texel to texel. A failed ASSERT leaves only this lambda, so the
    // textures after it are still checked.
    auto expectTexels = [&](const Texture& t,
                            const std::function<void(const Vec3&, uint8_t*)>& at) {
        const auto texels = Texels(t);
        uint8_t expected[4];
        for (int i = 0; i < kSize; ++i)
            for (int j = 0; j < kSize; ++j) {
                at(SpherePoint(i, j), expected);
                ASSERT_EQ(std::memcmp(At(texels, i, j), expected, 4), 0) << i << ' ' << j;
            }
    };
    // Cuts the fraction off instead of rounding: 254.9 becomes 254. The negated test also sends
    // NaN to 0, since converting NaN to int is undefined.
    auto byte = [](float v) -> uint8_t {
        if (!(v > 0.0f)) return 0;
        return v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int>(v));
    };
    auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); };

    SeedRandom(99);
    Texture wood;
    wood.MakeWood();
    // The same seed again, right before the tree is built, gives rings the very noise table that
    // MakeWood drew. Any draw in between would shift it.
    SeedRandom(99);
    const SolidNoiseRings rings(std::make_unique<SolidColor>(Vec3{250, 184, 122}),
                                std::make_unique<SolidColor>(Vec3{70, 29, 10}), Vec3{20, 160, 20},
                                2.0f, 6, 18);
    expectTexels(wood, [&](const Vec3& p, uint8_t* texel) {
        // Wood is looked up at ten times the unit sphere, marble below at the sphere itself.
        const Vec3 c = rings.ColorAt(p * 10.0f);
        texel[0] = byte(c.x), texel[1] = byte(c.y), texel[2] = byte(c.z), texel[3] = 255;
    });

    SeedRandom(100);
    Texture marble;
    marble.MakeMarble({230, 220, 210}, {20, 40, 30});
    SeedRandom(100);
    const SolidNoiseBlend blend(std::make_unique<SolidColor>(Vec3{230, 220, 210}),
                                std::make_unique<SolidColor>(Vec3{20, 40, 30}), Vec3{1, 1, 1}, 2.0f,
                                6);
    expectTexels(marble, [&](const Vec3& p, uint8_t* texel) {
        const Vec3 c = blend.ColorAt(p);
        // Contrast stretch: 50 goes to 0 and 177.5 to 255, with everything outside clamped. Ground
        // red 230 ends at 255, vein red 20 at 0.
        texel[0] = byte(clamp((c.x - 50.0f) * 2.0f));
        texel[1] = byte(clamp((c.y - 50.0f) * 2.0f));
        texel[2] = byte(clamp((c.z - 50.0f) * 2.0f));
        texel[3] = 20;
    });

    // Every texel follows the scalar noise through the same blends.
    const Vec3 a{255, 0, 0}, b{0, 200, 100}, c{10, 20, 30};
    // No seeding is needed here: the maker and the check below both use the shared noise.
    Texture sky;
    sky.MakeSky(a, b, c, 3, 3, 6);
    expectTexels(sky, [&](const Vec3& p, uint8_t* texel) {
        const Vec3 q = p * 3.0f;
        float h = SharedNoise().Fractal3(q.x, q.y, q.z, 3.0f, 6) * 4.0f;
        if (h > 1.0f) h = 1.0f;
        Vec3 colour = c;
        // Noise 0.2 gives h = 0.8 and t = 0.6, so about (153, 80, 40). Noise 0.05 gives h = 0.2,
        // so 0.4 of b and 0.6 of c, about (6, 92, 58). Both branches reach b at h = 0.5, so there
        // is no seam, and noise at or below zero leaves c.
        if (h > 0.5f) {
            const float t = 2.0f * (h - 0.5f);
            colour = a * t + b * (1.0f - t);
        } else if (h > 0.0f) {
            colour = b * (2.0f * h) + c * (1.0f - 2.0f * h);
        }
        texel[0] = byte(colour.x), texel[1] = byte(colour.y), texel[2] = byte(colour.z);
        texel[3] = 255;
    });
}
