/*
 * Pins exact results of the random generator, the vector operations and one motion step, so a
 * change in their arithmetic shows up as a wrong number. The generator keeps its state between
 * calls, so each sequence starts with SeedRandom and the order of the draws matters.
 */
#include <gtest/gtest.h>

#include "common/Random.h"
#include "common/Vec3.h"
#include "objects/SceneObject.h"

TEST(Random, FirstValuesFromStateOneAndRangeEnds) {
    SeedRandom(1);
    // state 1 -> 1 * 214013 + 2531011 = 2745024 -> (>> 16) & 32767 = 41
    EXPECT_EQ(NextRandom(), 41);
    EXPECT_EQ(NextRandom(), 18467);
    EXPECT_EQ(NextRandom(), 6334);

    EXPECT_EQ(RandomRange(3.5f, 3.5f), 3.5f);
    // Find a seed that yields the extremes to pin both ends of the range.
    bool sawMax = false, sawMin = false;
    for (uint32_t seed = 0; seed < 2000000 && !(sawMax && sawMin); ++seed) {
        // Reseeding makes the RandomRange call below draw exactly the value computed here as r, so
        // the branch knows which end to expect.
        SeedRandom(seed);
        // Unsigned factors let the product wrap modulo 2^32, as the generator's state does.
        uint32_t next = seed * 214013u + 2531011u;
        int r = static_cast<int>((next >> 16) & 32767u);
        if (r == 32767 && !sawMax) {
            EXPECT_EQ(RandomRange(0, 4), 4.0f);
            sawMax = true;
        } else if (r == 0 && !sawMin) {
            EXPECT_EQ(RandomRange(0, 4), 0.0f);
            sawMin = true;
        }
    }
    EXPECT_TRUE(sawMax && sawMin);
}

TEST(Vec3, DefaultAndOperations) {
    Vec3 d;
    EXPECT_EQ(d.x, 1.0f);
    EXPECT_EQ(d.y, 1.0f);
    EXPECT_EQ(d.z, 1.0f);
    Vec3 a{1, 2, 3}, b{4, 5, 6};
    Vec3 c = Vec3::Cross(a, b);
    EXPECT_FLOAT_EQ(c.x, -3);
    EXPECT_FLOAT_EQ(c.y, 6);
    EXPECT_FLOAT_EQ(c.z, -3);
    Vec3 p = Vec3::Product(a, b);
    EXPECT_FLOAT_EQ(p.z, 18);
    Vec3 m = a - 1.0f;
    EXPECT_FLOAT_EQ(m.x, 0);
    EXPECT_FLOAT_EQ(Vec3::Length(Vec3{3, 4, 0}), 5);
    // A zero vector has no direction; it must come back as zero, not as NaN from 0 / 0.
    Vec3 z = Vec3::Normalized(Vec3{0, 0, 0});
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.z, 0);
    // A vector going down, mirrored on the floor, goes up.
    Vec3 r = Vec3::Reflected(Vec3{1, 0, -1}, Vec3{0, 0, 1});
    EXPECT_NEAR(r.x, 0.70710677f, 1e-6);
    EXPECT_NEAR(r.z, 0.70710677f, 1e-6);
}

TEST(SceneObject, MoveIsExactForConstantAcceleration) {
    SceneObject o;
    o.position = {1, 2, 3};
    o.velocity = {4, -6, 10};
    o.acceleration = {0, 2, -8};
    o.Move(0);
    EXPECT_EQ(o.position.x, 1);
    EXPECT_EQ(o.velocity.z, 10);
    // Needs the a * t * t / 2 term on top of the old velocity; moving with the already updated
    // velocity would give z = 3 + 2 = 5.
    o.Move(1);
    EXPECT_EQ(o.position.x, 5);   // 1 + 4
    EXPECT_EQ(o.position.y, -3);  // 2 - 6 + 1
    EXPECT_EQ(o.position.z, 9);   // 3 + 10 - 4
    EXPECT_EQ(o.velocity.z, 2);
}
