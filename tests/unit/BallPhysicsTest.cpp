/*
 * Exercises the motion, bounce, explosion, collision and style selection of Ball against a real
 * SceneWorld. Update checks the explosion, walls and floor where the ball stands, Advance applies
 * drag and moves it over time, and ResolveContact settles an overlapping pair, so each test calls
 * just the step it is about. An explosion reaches the rest of the scene through the world:
 * particles are queued in PendingObjects and the objects in SceneObjects get a push. The exploded
 * ball is not removed but starts again above the box, which Reborn recognises. Expected values are
 * worked out by hand, while random results are checked against ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/Random.h"
#include "objects/Ball.h"
#include "objects/Explosion.h"
#include "objects/SceneWorld.h"
#include "tests/support/FakeResources.h"

namespace {

// No bitmaps and no textured balls, so nothing here needs a GL context.
class BallPhysics : public ::testing::Test {
protected:
    // The fixed seed comes before each test body, because Init draws radius, position, velocity
    // and colour at random.
    void SetUp() override { SeedRandom(4711); }

    // A plain filled ball with the default scene settings, then placed by hand.
    std::unique_ptr<Ball> MakeBall(float radius, Vec3 position, Vec3 velocity,
                                   float explosionFactor = 3.0f) {
        // The solid field is left out and keeps its default, which is on. With wire and textured
        // off, a filled ball is the one style left to choose.
        auto ball = std::make_unique<Ball>(world, BallLook{.luxo = false,
                                                           .marble = false,
                                                           .wood = false,
                                                           .checker1 = false,
                                                           .checker2 = false,
                                                           .wire = false,
                                                           .textured = false});
        // Gravity 190, detail 10 and radii from 5 to 15. Init must run before the assignments
        // below, since it overwrites radius, position and velocity with random values.
        ball->Init(190.0f, 10, 5, 15, explosionFactor);
        ball->radius = radius;
        ball->position = position;
        ball->velocity = velocity;
        return ball;
    }

    // Balls are built on the fixture's world and live as locals in the test bodies, so they are
    // gone before the world is destroyed.
    FakeResources resources;
    SceneWorld world;
};

// The tolerance is absolute and applies to each component. Pass a larger one when big numbers are
// involved, or 0 to demand exact equality.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// These are the bounds of Init's starting positions. The check proves a restart only if the test
// first put the ball outside them, for instance well below z = 100.
bool Reborn(const Ball& ball) {
    return ball.position.z >= 100 && ball.position.z <= 150 && std::fabs(ball.position.x) <= 80 &&
           std::fabs(ball.position.y) <= 80;
}

TEST_F(BallPhysics, ExplodesOnlyWhenLowAndSlow) {
    struct Case {
        float heightAboveRadius;
        float speed;
        bool explodes;
    };
    // Both limits are strict: height above the radius under 20 and speed under 50. The second and
    // third cases each fail one of them by sitting at or on the limit, and 19.9 with 49.9 passes
    // both.
    for (const Case& c :
         {Case{10, 30, true}, Case{10, 50, false}, Case{20, 30, false}, Case{19.9f, 49.9f, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "height " << c.heightAboveRadius << " speed " << c.speed);
        // The world is shared by all cases, so particles left from an earlier explosion would make
        // a later case look like one too.
        world.PendingObjects.clear();
        auto ball = MakeBall(10, {0, 0, 10 + c.heightAboveRadius}, {c.speed, 0, 0});
        ball->Update();
        EXPECT_EQ(!world.PendingObjects.empty(), c.explodes);
        EXPECT_EQ(Reborn(*ball), c.explodes);
        // Without an explosion the ball stays put in spite of its speed, because Update does not
        // integrate motion; that is left to Advance.
        if (!c.explodes) {
            ExpectVec(ball->position, {0, 0, 10 + c.heightAboveRadius});
        }
    }
}

TEST_F(BallPhysics, ExplosionMakesSparksAndTenFlashes) {
    struct Case {
        float factor;
        int sparks;
    };
    // Ten sparks per unit of the factor, with a fraction counting as one more: 3.05 gives 30.5 and
    // so 31. The ten flashes do not depend on the factor, so 0 still leaves ten particles.
    for (const Case& c : {Case{3.0f, 30}, Case{3.05f, 31}, Case{0.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << "BaExp " << c.factor);
        world.PendingObjects.clear();
        auto ball = MakeBall(10, {20, -30, 15}, {0, 0, 0}, c.factor);
        ball->colour = Vec3::Normalized({1, 0.5f, 0.25f});
        // The names are mere markers that show which texture ends up in which particle field;
        // nothing is drawn with them.
        ball->sparkTexture.name = 77;
        ball->glowTexture.name = 88;
        // Position and colour are copied first because Update restarts the ball elsewhere, while
        // the particles must match the place and colour it exploded with.
        const Vec3 centre = ball->position;
        const Vec3 ballColour = ball->colour * 255.0f;
        ball->Update();

        ASSERT_EQ(world.PendingObjects.size(), static_cast<size_t>(c.sparks + 10));
        for (size_t i = 0; i < world.PendingObjects.size(); ++i) {
            auto* p = dynamic_cast<Explosion*>(world.PendingObjects[i].get());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->kind, KindExplosion);
            EXPECT_EQ(p->sparkTexture.name, 77u);
            ExpectVec(p->position, centre);
            EXPECT_FLOAT_EQ(p->gravity, 190.0f);
            // Halfway between the ball's colour and a fresh particle's (225..255), then
            // darkened by up to 30 more.
            EXPECT_LE(p->colour.x, (ballColour.x + 255) / 2 + 1e-3f);
            // The ball's red is about 222.6 here, so a particle's red must lie between about 193.8
            // and 238.8.
            EXPECT_GE(p->colour.x, (ballColour.x + 225) / 2 - 30 - 1e-3f);
            EXPECT_LE(p->colour.z, (ballColour.z + 255) / 2 + 1e-3f);
            // Sparks are queued first, then the flashes, so this counts flashes from 0. For a
            // spark the unsigned subtraction wraps round, but that branch does not use the result.
            const size_t flash = i - c.sparks;
            if (i < static_cast<size_t>(c.sparks)) {
                EXPECT_FALSE(p->hasGlow);
                EXPECT_GE(p->velocity.z, 0.0f);
            } else {
                ExpectVec(p->velocity, {0, 0, 0}, 0);
                EXPECT_GE(p->size, 5);
                EXPECT_LE(p->size, 10);
                // Just the first two flashes carry a glow and the ball's glow texture; the other
                // eight keep texture name 0.
                EXPECT_EQ(p->hasGlow, flash < 2);
                EXPECT_EQ(p->glowTexture.name, flash < 2 ? 88u : 0u);
            }
        }
        EXPECT_TRUE(Reborn(*ball));
    }
}

TEST_F(BallPhysics, BlastPushesEverythingFartherThanOneAway) {
    auto ball = MakeBall(10, {10, 10, 15}, {0, 0, 0});
    const Vec3 centre = ball->position;
    struct Case {
        Vec3 offset;
        Vec3 gain;
    };
    // The gain is (550 / distance)^2 along the line away from the ball. At 5 below, 110^2 gives
    // 12100 downwards. A distance of exactly 1 or less gives nothing, which also covers an object
    // at the very centre, where there is no direction.
    const Case cases[] = {
        {{33, 44, 0}, {60, 80, 0}},  // 55 away: (550 / 55)^2 = 100 straight away
        {{0, 0, -5}, {0, 0, -12100}}, {{1, 0, 0}, {0, 0, 0}},
        {{0.6f, 0, 0}, {0, 0, 0}},    {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto o = std::make_unique<SceneObject>();
        o->position = centre + c.offset;
        o->velocity = {1, 2, 3};
        world.SceneObjects.push_back(std::move(o));
    }
    // The ball rests 5 above its radius, low and slow enough for this one call to set off the
    // blast.
    ball->Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // A float near 12100 has steps of about 0.001, so the default tolerance would be finer
        // than the value can express.
        ExpectVec(world.SceneObjects[i]->velocity, Vec3{1, 2, 3} + cases[i].gain, 1e-2f);
    }
}

TEST_F(BallPhysics, WallsClampAndBounceWithTruncatedSpeed) {
    struct Case {
        Vec3 position;
        Vec3 velocity;
        Vec3 expectedPosition;
        Vec3 expectedVelocity;
    };
    // With radius 5 the centre may go as far as 75, which puts the wall at 80. The height of 200
    // keeps the floor and the explosion out of play.
    const Case cases[] = {
        {{77, 0, 200}, {30.7f, 0, 0}, {75, 0, 200}, {-30, 0, 0}},
        {{-77, 0, 200}, {-30.7f, 0, 0}, {-75, 0, 200}, {30, 0, 0}},
        {{0, 77, 200}, {0, 30.7f, 0}, {0, 75, 200}, {0, -30, 0}},
        {{0, -77, 200}, {0, -30.7f, 0}, {0, -75, 200}, {0, 30, 0}},
        // Already moving back inward: still turned to point inward, fraction dropped.
        {{77, 0, 200}, {-12.9f, 0, 0}, {75, 0, 200}, {-12, 0, 0}},
        // Exactly at the limit is left alone.
        {{75, -75, 200}, {30.7f, -30.7f, 0}, {75, -75, 200}, {30.7f, -30.7f, 0}},
    };
    for (const Case& c : cases) {
        auto ball = MakeBall(5, c.position, c.velocity);
        ball->Update();
        ExpectVec(ball->position, c.expectedPosition);
        ExpectVec(ball->velocity, c.expectedVelocity);
    }
}

TEST_F(BallPhysics, FloorBounceKeepsTruncatedSpeedAndRolls) {
    // Fast enough sideways not to explode.
    auto ball = MakeBall(8, {0, 0, 3}, {40, 0, -45.9f});
    // The centre is lifted to one radius above the floor, and the fall of 45.9 becomes a rise of
    // 45.
    ball->Update();
    EXPECT_FLOAT_EQ(ball->position.z, 8.0f);
    EXPECT_FLOAT_EQ(ball->velocity.z, 45.0f);
    // (0, 0, 1) + v x z = (0, -40, 1); the axis is its negated direction.
    const float length = std::sqrt(1601.0f);
    // The (0, 0, 1) in the sum is the axis the ball had before; the roll adds (0, -40, 0) to it.
    // The rate is five times the length of the sum, about 200.
    EXPECT_NEAR(ball->spinRate, 5 * length, 1e-3);
    ExpectVec(ball->spinAxis, Vec3{0, 40, -1} / length);

    // A previous axis that cancels the roll exactly: axis kept, no spin.
    auto cancel = MakeBall(8, {0, 0, 3}, {40, 0, -45.9f});
    cancel->spinAxis = {0, 40, 0};
    // A nonzero rate beforehand shows that Update itself sets it to zero. A sum of length zero has
    // no direction, hence the old axis stays.
    cancel->spinRate = 12;
    cancel->Update();
    ExpectVec(cancel->spinAxis, {0, 40, 0});
    EXPECT_EQ(cancel->spinRate, 0.0);
}

TEST_F(BallPhysics, AdvanceDragsPerCallRegardlessOfDt) {
    auto ball = MakeBall(10, {0, 0, 100}, {100, 0, 0});
    ball->acceleration = {0, 0, -190};
    // A zero time step isolates the drag: the speed still drops from 100 to 99.5, so calling
    // Advance more often slows a ball more.
    ball->Advance(0);
    // 1 - 0.000005 * 100 * 10
    ExpectVec(ball->velocity, {99.5f, 0, 0});
    ExpectVec(ball->position, {0, 0, 100});

    ball->Advance(0.5f);
    // Drag is taken from the speed before gravity acts, so x falls to about 99.0 while z gets the
    // full -95. The position then uses the dragged speed plus half the acceleration times the time
    // squared: 100 - 23.75 = 76.25.
    const float v = 99.5f * (1 - 0.000005f * 99.5f * 10);
    ExpectVec(ball->velocity, {v, 0, -95});
    ExpectVec(ball->position, {v * 0.5f, 0, 100 - 190 * 0.125f});
}

TEST_F(BallPhysics, ContactReflectsWithGainAndMovesOnlyTheFirst) {
    auto a = MakeBall(10, {0, 0, 50}, {100, 0, 0});
    auto c = MakeBall(10, {15, 0, 50}, {-60, 80, 0});
    c->spinAxis = {1, 0, 0};
    c->spinRate = 33;
    // The gap is the centre distance minus both radii, here 15 - 20 = -5; negative means overlap.
    const float gap = Vec3::Length(a->position - c->position) - 20;
    Ball::ResolveContact(*a, *c, gap);
    // Each ball has its own velocity mirrored along the line of centres and scaled by 1.01;
    // nothing is exchanged. For the second, (-60, 80) turns into (60, 80) and then (60.6, 80.8).
    ExpectVec(a->velocity, {-101, 0, 0});
    ExpectVec(c->velocity, {60.6f, 80.8f, 0});
    EXPECT_NEAR(Vec3::Length(a->velocity), 101, 1e-3);
    EXPECT_NEAR(Vec3::Length(c->velocity), 101, 1e-3);
    // The first ball alone is moved back by the whole overlap, and it also takes over the second
    // one's spin, so the order of the arguments matters.
    ExpectVec(a->position, {-5, 0, 50});
    ExpectVec(c->position, {15, 0, 50});
    EXPECT_NEAR(Vec3::Length(a->position - c->position), 20, 1e-4);
    ExpectVec(a->spinAxis, {1, 0, 0});
    EXPECT_EQ(a->spinRate, 33.0);
}

TEST_F(BallPhysics, ContactLeavesABallAtRestAtRest) {
    auto a = MakeBall(10, {0, 0, 50}, {0, 0, 0});
    auto c = MakeBall(10, {12, 16, 50}, {0, -50, 0});
    // The centres are 20 apart, so the balls merely touch; the shift comes from the gap passed in.
    // Five units back along (0.6, 0.8) give (-3, -4).
    Ball::ResolveContact(*a, *c, -5);
    EXPECT_EQ(a->velocity.x, 0.0f);
    EXPECT_EQ(a->velocity.y, 0.0f);
    EXPECT_EQ(a->velocity.z, 0.0f);
    EXPECT_NEAR(Vec3::Length(c->velocity), 50.5f, 1e-3);
    ExpectVec(a->position, {-3, -4, 50});
}

TEST_F(BallPhysics, ContactWithTheSameCentreRebornsBoth) {
    auto a = MakeBall(10, {5, 5, 30}, {10, 0, 0});
    auto c = MakeBall(12, {5, 5, 30}, {0, 10, 0});
    // Coinciding centres give no direction to reflect along or push apart, so both balls start
    // afresh. The gap is 0 - (10 + 12).
    Ball::ResolveContact(*a, *c, -22);
    EXPECT_TRUE(Reborn(*a));
    EXPECT_TRUE(Reborn(*c));
    EXPECT_NE(a->position.x, c->position.x);
    for (const Ball* b : {a.get(), c.get()}) {
        EXPECT_GE(b->radius, 5.0f);
        EXPECT_LE(b->radius, 15.0f);
        ExpectVec(b->acceleration, {0, 0, -190});
        EXPECT_TRUE(b->firstDraw);
    }
}

TEST_F(BallPhysics, InitPlacesAboveTheBoxWithTruncatedRadiusRange) {
    Ball ball(world, BallLook{.luxo = false,
                              .marble = false,
                              .wood = false,
                              .checker1 = false,
                              .checker2 = false,
                              .textured = false});
    for (int i = 0; i < 200; ++i) {
        // Stale values are put back on every pass, so the checks below prove that each Init resets
        // them.
        ball.spinRate = 7;
        ball.firstDraw = false;
        ball.Init(190.0f, 12, 5, 15, 3);
        ASSERT_TRUE(Reborn(ball));
        ASSERT_GE(ball.radius, 5.0f);
        ASSERT_LE(ball.radius, 15.0f);
        ASSERT_LE(std::fabs(ball.velocity.x), 90.0f);
        ASSERT_LE(std::fabs(ball.velocity.z), 10.0f);
        ASSERT_NEAR(Vec3::Length(ball.colour), 1.0f, 1e-5f);
        ASSERT_EQ(ball.spinRate, 0.0);
        ASSERT_TRUE(ball.firstDraw);
        ASSERT_EQ(ball.detail, 12);
        ASSERT_FALSE(ball.textured);
    }
}

TEST_F(BallPhysics, StyleChoiceHonoursTheSwitches) {
    struct Case {
        bool solid, wire;
        bool expectSolid;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
        for (int i = 0; i < 100; ++i) {
            Ball ball(world, BallLook{.luxo = false,
                                      .marble = false,
                                      .wood = false,
                                      .checker1 = false,
                                      .checker2 = false,
                                      .solid = c.solid,
                                      .wire = c.wire,
                                      .textured = false});
            ball.Init(190.0f, 10, 5, 15, 3);
            // A false solid flag means wire here, since textured is switched off.
            ASSERT_EQ(ball.solid, c.expectSolid);
            ASSERT_FALSE(ball.textured);
            ASSERT_NEAR(Vec3::Length(ball.colour), 1.0f, 1e-5f);
        }
    }
    // With both plain styles allowed, both turn up.
    int wire = 0, solid = 0;
    Ball ball(world, BallLook{.luxo = false,
                              .marble = false,
                              .wood = false,
                              .checker1 = false,
                              .checker2 = false,
                              .textured = false});
    for (int i = 0; i < 300; ++i) {
        ball.Init(190.0f, 10, 5, 15, 3);
        (ball.solid ? solid : wire)++;
    }
    EXPECT_GT(wire, 100);
    EXPECT_GT(solid, 100);
}

TEST_F(BallPhysics, ImpossibleChoicesEndInAPlainBall) {
    // All three styles off (a hand-edited store): plain filled.
    Ball none(world, BallLook{.solid = false, .wire = false, .textured = false});
    // No Init is called on this ball: the constructor alone must already settle on a usable style.
    EXPECT_TRUE(none.solid);
    EXPECT_FALSE(none.textured);

    // Textured allowed but all five texture switches off: no texture, never textured.
    Ball noTextures(world, BallLook{.luxo = false,
                                    .marble = false,
                                    .wood = false,
                                    .checker1 = false,
                                    .checker2 = false,
                                    .solid = false,
                                    .wire = false});
    EXPECT_EQ(noTextures.texture.name, 0u);
    // The textured switch was left on, yet the constructor withdraws it, so later style choices
    // cannot pick a texture that does not exist.
    EXPECT_FALSE(noTextures.allowTextured);
    EXPECT_TRUE(noTextures.solid);
    EXPECT_FALSE(noTextures.textured);

    // The only enabled texture cannot be made (no bitmap 177 here): the loop ends and
    // the ball falls back to the other allowed style.
    Ball failing(
        world,
        BallLook{
            .marble = false, .wood = false, .checker1 = false, .checker2 = false, .solid = false});
    EXPECT_EQ(failing.texture.name, 0u);
    // Repeated draws make sure the style without a texture is never picked. With solid off as
    // well, wire is the one left.
    for (int i = 0; i < 50; ++i) {
        failing.Init(190.0f, 10, 5, 15, 3);
        ASSERT_FALSE(failing.textured);
        ASSERT_FALSE(failing.solid);
    }
}

}  // namespace
