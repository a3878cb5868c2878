#include <gtest/gtest.h>

#include <cmath>

#include "common/Random.h"
#include "objects/Explosion.h"
#include "objects/SpinLight.h"
#include "tests/support/FakeResources.h"

namespace {

class ParticleAndLight : public ::testing::Test {
protected:
    void SetUp() override { SeedRandom(99); }
    FakeResources resources;  // no bitmaps: the glow loads fail without touching GL
};

TEST_F(ParticleAndLight, FreshParticleIsAGentlePuff) {
    for (int i = 0; i < 200; ++i) {
        Explosion p;
        ASSERT_EQ(p.kind, KindExplosion);
        ASSERT_EQ(p.lifetime, 0.0f);
        ASSERT_FALSE(p.hasGlow);
        p.Init({1, 2, 3}, {100, 150, 200}, 190);
        ASSERT_LE(std::fabs(p.velocity.x), 15.0f);
        ASSERT_LE(std::fabs(p.velocity.y), 15.0f);
        ASSERT_GE(p.velocity.z, 0.0f);
        ASSERT_LE(p.velocity.z, 50.0f);
        ASSERT_GE(p.size, 4);
        ASSERT_LE(p.size, 8);
        // A tenth to a fifth of the given gravity.
        ASSERT_LE(p.acceleration.z, -19.0f + 1e-3f);
        ASSERT_GE(p.acceleration.z, -38.0f - 1e-3f);
        ASSERT_LE(p.colour.y, 150.0f);
        ASSERT_GE(p.colour.y, 120.0f);
        ASSERT_TRUE(p.twinkle);
        ASSERT_EQ(p.gravity, 190.0f);
    }
}

TEST_F(ParticleAndLight, ParticleFadesThenDies) {
    Explosion p;
    p.position = {0, 0, 50};
    p.velocity = {0, 0, 0};
    p.acceleration = {0, 0, 0};
    p.colour = {100, 100, 100};
    ASSERT_TRUE(p.Step(1));
    EXPECT_FLOAT_EQ(p.colour.x, 50);
    EXPECT_FALSE(p.dead);
    // A frame with dt 0 neither fades nor moves.
    ASSERT_TRUE(p.Step(0));
    EXPECT_FLOAT_EQ(p.colour.z, 50);
    EXPECT_FLOAT_EQ(p.position.z, 50);
    EXPECT_FALSE(p.Step(1));
    EXPECT_TRUE(p.dead);
    EXPECT_EQ(p.colour.x, 0.0f);
    EXPECT_FLOAT_EQ(p.lifetime, 2);
}

TEST_F(ParticleAndLight, ParticleRestsOnlyOnTheFloorSquare) {
    struct Case {
        float x, y;
        bool rests;
    };
    for (const Case& c :
         {Case{50, -50, true}, Case{-99, 99, true}, Case{150, 0, false}, Case{0, -100, false}}) {
        Explosion p;
        p.size = 6;
        p.colour = {255, 255, 255};
        p.position = {c.x, c.y, 8};
        p.velocity = {0, 0, -20};
        p.acceleration = {0, 0, 0};
        ASSERT_TRUE(p.Step(0.5f));
        if (c.rests) {
            EXPECT_FLOAT_EQ(p.position.z, 6);
        } else {
            EXPECT_LT(p.position.z, 0);
        }
        // Resting does not stop it: it keeps its velocity.
        EXPECT_LT(p.velocity.z, -19.0f);
    }
}

TEST_F(ParticleAndLight, ParticleDragGrowsWithSpeedSizeAndDt) {
    Explosion p;
    p.size = 5;
    p.colour = {255, 255, 255};
    p.position = {0, 0, 50};
    p.velocity = {1000, 0, 0};
    p.acceleration = {0, 0, 0};
    p.Step(2);
    // 1 - 1000 * 5 * 1e-7 * 2
    EXPECT_NEAR(p.velocity.x, 999.0f, 1e-3f);
}

TEST_F(ParticleAndLight, LightFollowsItsPathWithATrailBehind) {
    SpinLight light;
    EXPECT_EQ(light.kind, KindSpinLight);
    EXPECT_GE(light.periods.x, 5.0f);
    EXPECT_LE(light.periods.z, 15.0f);
    light.size = 10;
    light.Step(0);
    EXPECT_NEAR(light.position.x, 0, 1e-5);
    EXPECT_NEAR(light.position.y, 0, 1e-5);
    EXPECT_NEAR(light.position.z, 60, 1e-5);
    for (int i = 0; i < SpinLight::kTrailLength; ++i) {
        const Vec3 expected = light.PathAt(-0.4f * static_cast<float>(i));
        EXPECT_NEAR(light.trail[i].x, expected.x, 1e-5);
        EXPECT_NEAR(light.trail[i].z, expected.z, 1e-5);
    }
    // Behind means earlier on the path: x = 90 sin(u / px) is negative there.
    EXPECT_LT(light.trail[9].x, 0);

    light.Step(2.5f);
    const float u = 25;
    EXPECT_NEAR(light.position.x, 90 * std::sin(u / light.periods.x), 1e-3);
    EXPECT_NEAR(light.position.y, 90 * std::sin(u / light.periods.y), 1e-3);
    EXPECT_NEAR(light.position.z, 10 + 50 * (std::sin(u / light.periods.z) + 1), 1e-3);
    EXPECT_EQ(light.trail[0].x, light.position.x);
    // Everything stays in the box, between size and size + 100 up.
    for (int i = 0; i < 500; ++i) {
        light.Step(0.037f);
        ASSERT_LE(std::fabs(light.position.x), 90.0f);
        ASSERT_GE(light.position.z, 10.0f - 1e-4f);
        ASSERT_LE(light.position.z, 110.0f + 1e-4f);
    }
}

// After twelve days a single float clock no longer takes a step of 1/60 s at all; the light must
// still move smoothly, at the speed of its path.
TEST_F(ParticleAndLight, LightKeepsMovingSmoothlyAfterDays) {
    SpinLight light;
    light.periods = {5.5f, 7.25f, 13.0f};
    for (int hour = 0; hour < 24 * 12; ++hour) light.Step(3600.0f);
    const float dt = 1.0f / 60;
    Vec3 before = light.position;
    for (int frame = 0; frame < 120; ++frame) {
        light.Step(dt);
        const Vec3 moved = light.position - before;
        before = light.position;
        // |d/dt of 90 sin(10 t / p)| <= 900 / p; the path never stands still for
        // more than an instant on all three axes together.
        ASSERT_LE(std::fabs(moved.x), 900.0f / 5.5f * dt * 1.01f) << "frame " << frame;
        ASSERT_LE(std::fabs(moved.y), 900.0f / 7.25f * dt * 1.01f) << "frame " << frame;
        ASSERT_GT(Vec3::Length(moved), 0.0f) << "frame " << frame;
    }
}

}  // namespace
