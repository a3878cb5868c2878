/*
 * Runs the pass over pairs of scene objects on small hand-placed worlds and checks both of its
 * results: the bolts it leaves in the batch and the changes it makes to the objects. Bolt geometry
 * is read back as window-space lines through GL feedback, while accelerations, velocities and
 * positions are compared with values worked out by hand. The tests share one GL context, but each
 * has its own world, settings and batch and starts from the same random seed. Balls must be in the
 * world before the pass runs, and the pass must run before the batch is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/Random.h"
#include "objects/Ball.h"
#include "objects/Explosion.h"
#include "objects/SceneWorld.h"
#include "render/GLHeaders.h"
#include "scene/BoltBatch.h"
#include "scene/PairPass.h"
#include "settings/SaverValues.h"
#include "system/Quit.h"
#include "tests/gl/Feedback.h"
#include "tests/gl/OffscreenSuite.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeResources.h"

namespace {

// Has to equal settings.gForce in SetUp: balls are initialised with this value, and the expected
// pulls are computed from it.
constexpr float kGravity = 190;

class PairPass : public OffscreenSuite {
protected:
    void SetUp() override {
        SeedRandom(321);
        LoadTestView(0);
        settings.interact = false;
        settings.gForce = 190;
        settings.lightningDistance = 40;
        settings.lightningDetail = 8;
    }
    void TearDown() override { world.Clear(); }

    // Position, radius and velocity are set after Init so that the test's values are the ones that
    // stand. The returned reference survives later additions, because the list holds pointers and
    // the ball itself stays put on the heap; it dangles once SceneObjects is cleared.
    Ball& AddBall(Vec3 position, float radius, Vec3 velocity = {0, 0, 0}) {
        auto ball = std::make_unique<Ball>(world, PlainLook());
        ball->Init(kGravity, 10, 5, 15, 3);
        ball->position = position;
        ball->radius = radius;
        ball->velocity = velocity;
        Ball& ref = *ball;
        world.SceneObjects.push_back(std::move(ball));
        return ref;
    }

    // As the frame loop does it: the pass, then its bolts drawn.
    FeedbackResult Run() {
        // Runs outside the capture, so the feedback holds only what the batch draws.
        RunPairPass(world, settings, bolts);
        return CaptureFeedback([this] { bolts.Draw(); });
    }

    // A plain filled ball: no texture to load.
    static BallLook PlainLook() {
        BallLook look;
        look.luxo = look.marble = look.wood = look.checker1 = look.checker2 = false;
        look.wire = look.textured = false;
        return look;
    }

    // Declared before the world, so it is destroyed after it.
    FakeResources resources;
    SceneWorld world;
    SaverValues settings;
    BoltBatch bolts;
};

// Scene point to window point on the test view.
Vec3 Window(const Vec3& p) { return {p.x + 200, p.y + 200, 0}; }

// Compares x and y only; the z that Window returns is a filler. Scene (-20, 0, 0), for example, is
// expected at window (180, 200).
void ExpectAt(const FeedbackVertex& v, const Vec3& scenePoint) {
    const Vec3 w = Window(scenePoint);
    EXPECT_NEAR(v.x, w.x, 1e-2);
    EXPECT_NEAR(v.y, w.y, 1e-2);
}

// Compares positions and ignores colour, so a glow segment can be matched with the core drawn over
// it.
bool Same(const FeedbackVertex& a, const FeedbackVertex& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f &&
           std::fabs(a.z - b.z) < 1e-3f;
}

void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The centres are 50 apart and the radii take 20, which leaves the gap of 30. Detail 8 gives steps
// of 3, so N = 30 / 3 = 10. Eight interior points make 9 segments, and 2 bolts in 2 layers give 2
// * 9 * 2 = 36 lines.
TEST_F(PairPass, TwoFlickeringBoltsJoinTheSurfaces) {
    Ball& a = AddBall({-30, 0, 0}, 10);
    Ball& b = AddBall({20, 0, 0}, 10);  // gap 30: N = 10, 8 interior points
    const FeedbackResult out = Run();
    ASSERT_EQ(out.lines.size(), 36u);

    const Vec3 s{-20, 0, 0}, e{10, 0, 0};
    // Every glow first, then every white core over the same segments.
    for (int bolt = 0; bolt < 2; ++bolt) {
        SCOPED_TRACE(bolt);
        for (int seg = 0; seg < 9; ++seg) {
            const auto& outer = out.lines[bolt * 9 + seg];
            const auto& inner = out.lines[18 + bolt * 9 + seg];
            EXPECT_TRUE(Same(outer[0], inner[0]) && Same(outer[1], inner[1]));
            EXPECT_NEAR(outer[0].a, 0.5f, 1e-3);
            EXPECT_GE(outer[0].r, 0.5f - 1e-3f);
            EXPECT_LE(outer[0].r, 0.7f + 1e-3f);
            EXPECT_GE(outer[0].b, 0.9f - 1e-3f);
            EXPECT_FLOAT_EQ(inner[0].r, 1);
            EXPECT_FLOAT_EQ(inner[0].a, 1);
            // A segment starts where the one before it ended, so the bolt has no breaks.
            if (seg > 0) {
                EXPECT_TRUE(Same(out.lines[bolt * 9 + seg - 1][1], outer[0]));
            }
        }
        ExpectAt(out.lines[bolt * 9][0], s);
        ExpectAt(out.lines[bolt * 9 + 8][1], e);
    }
    // The noise bends the bolts, and each bolt samples it at its own offset.
    bool bent = false, differ = false;
    // Starts at 1 because the first point is pinned to the ball's surface. An unbent bolt would
    // keep window y at 200 all the way.
    for (int seg = 1; seg < 9; ++seg) {
        const auto& p = out.lines[seg][0];
        bent = bent || std::fabs(p.y - 200) > 0.5f;
        differ = differ || !Same(p, out.lines[9 + seg][0]);
    }
    EXPECT_TRUE(bent);
    EXPECT_TRUE(differ);

    // Pulled together by 6 g / (gap + 1) on top of gravity.
    const float k = 6 * kGravity / 31;
    ExpectVec(a.acceleration, {k, 0, -kGravity});
    ExpectVec(b.acceleration, {-k, 0, -kGravity});
}

// A gap equal to the lightning distance is already out of range, and a distance of 0 switches the
// bolts off. The accelerations start with odd values to show that the pass overwrites them with
// plain gravity instead of adding to them.
TEST_F(PairPass, OutOfRangePairsDrawNothingAndFallBackToGravity) {
    struct Case {
        float gap;
        int lightningDistance;
    };
    for (const Case& c : {Case{40, 40}, Case{30, 0}, Case{120, 40}}) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " LightnDi " << c.lightningDistance);
        world.SceneObjects.clear();
        settings.lightningDistance = c.lightningDistance;
        Ball& a = AddBall({0, 0, 0}, 10);
        Ball& b = AddBall({20 + c.gap, 0, 0}, 10);
        a.acceleration = {1, 2, 3};
        b.acceleration = {4, 5, 6};
        const FeedbackResult out = Run();
        EXPECT_TRUE(out.lines.empty());
        ExpectVec(a.acceleration, {0, 0, -kGravity});
        ExpectVec(b.acceleration, {0, 0, -kGravity});
    }
}

// With no interior point a bolt is a single segment from surface to surface, so 2 bolts in 2
// layers give 4 lines. The step is 11 minus the detail: 1 at detail 10, 0 at 11 and -14 at 25.
TEST_F(PairPass, ShortStepsOrAHighDetailGiveStraightBolts) {
    struct Case {
        float gap;
        int detail;
    };
    // Gap 2 at detail 10 is N = 2; 11 and above would step by zero or backwards.
    for (const Case& c : {Case{2, 10}, Case{5, 11}, Case{30, 11}, Case{30, 25}}) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " LightnDa " << c.detail);
        world.SceneObjects.clear();
        settings.lightningDetail = c.detail;
        AddBall({0, 0, 0}, 10);
        AddBall({20 + c.gap, 0, 0}, 10);
        const FeedbackResult out = Run();
        ASSERT_EQ(out.lines.size(), 4u);
        for (const auto& line : out.lines) {
            ExpectAt(line[0], {10, 0, 0});
            ExpectAt(line[1], {10 + c.gap, 0, 0});
        }
    }
}

// The third ball is about 47.2 from each of the others, a gap of about 27.2, so all three pairs
// are within the distance of 40 and the pulls add up as vectors.
TEST_F(PairPass, EveryBallInRangeIsPulledTowardEveryOther) {
    Ball& a = AddBall({-30, 0, 0}, 10);
    Ball& b = AddBall({20, 0, 0}, 10);
    Ball& c = AddBall({-5, 40, 0}, 10);
    const Vec3 pa = a.position, pb = b.position, pc = c.position;
    Run();
    auto pull = [](const Vec3& from, const Vec3& to) {
        // Both radii are 10, hence the 20 taken off the distance between centres.
        const float gap = Vec3::Length(to - from) - 20;
        return Vec3::Normalized(to - from) * (6 * kGravity / (gap + 1));
    };
    const Vec3 g{0, 0, -kGravity};
    ExpectVec(a.acceleration, g + pull(pa, pb) + pull(pa, pc));
    ExpectVec(b.acceleration, g + pull(pb, pa) + pull(pb, pc));
    ExpectVec(c.acceleration, g + pull(pc, pa) + pull(pc, pb));
}

// A crowd in range of each other: each ball shows its share of bolts, yet every pair pulls
// and takes its draws from the stream, so the world goes on as if all were shown.
TEST_F(PairPass, ACrowdShowsItsShareOfBoltsButKeepsPullAndStream) {
    constexpr int kSide = 6;  // 216 balls, gaps 1 to 12
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            for (int z = 0; z < kSide; ++z) AddBall({2.0f * x, 2.0f * y, 2.0f * z}, 0.5f);
    const int balls = kSide * kSide * kSide;
    const int cap = BoltPairsPerBall(balls);
    // Without this the cap would never bite, and the checks below would prove nothing about it.
    ASSERT_LT(cap, balls - 1);
    EXPECT_EQ(BoltPairsPerBall(8), 1500);  // a handful of balls shows every bolt

    // Draws of every in-range pair: three for each bolt's jitter, three per segment.
    SeedRandom(99);
    int draws = 0, segmentsIfAllShown = 0;
    std::vector<Vec3> expected(balls, Vec3{0, 0, -kGravity});
    for (int i = 0; i < balls; ++i) {
        for (int j = i + 1; j < balls; ++j) {
            const Vec3 pi = world.SceneObjects[i]->position, pj = world.SceneObjects[j]->position;
            const float gap = Vec3::Length(pi - pj) - 1.0f;
            const float n = gap / 3.0f;
            // Counts segments as the pass does: one, plus one for each interior point. A gap of 12
            // gives n = 4, so k takes 1 and 2 and there are 3 segments, which cost 2 * (3 + 3 * 3)
            // = 24 draws for the pair's two bolts.
            int segments = 1;
            for (int k = 1; k < n - 1; ++k) ++segments;
            draws += 2 * (3 + 3 * segments);
            segmentsIfAllShown += 2 * segments;
            const float pull = 6 * kGravity / (gap + 1);
            expected[i] = expected[i] + Vec3::Normalized(pj - pi) * pull;
            expected[j] = expected[j] + Vec3::Normalized(pi - pj) * pull;
        }
    }
    // Advances the generator by the predicted number of draws. The pass, started from the same
    // seed, must end in the same state, which also holds it to drawing for pairs whose bolts are
    // not shown.
    for (int d = 0; d < draws; ++d) NextRandom();
    const uint32_t stateAfter = RandomState();

    SeedRandom(99);
    RunPairPass(world, settings, bolts);
    EXPECT_EQ(RandomState(), stateAfter);
    int full = 0;
    for (int i = 0; i < balls; ++i) {
        const Ball& ball = static_cast<const Ball&>(*world.SceneObjects[i]);
        EXPECT_LE(ball.boltPairs, cap);
        full += ball.boltPairs == cap ? 1 : 0;
        // The tolerance is wider here because each ball sums 215 pulls in floating point.
        ExpectVec(ball.acceleration, expected[i], 0.05f);
    }
    // The cap has to be reached as well as respected; a pass that showed hardly any bolts would
    // meet the upper limit too.
    EXPECT_GT(full, balls / 2);
    EXPECT_GT(bolts.SegmentCount(), 0u);
    EXPECT_LT(bolts.SegmentCount(), static_cast<size_t>(segmentsIfAllShown) / 2);
}

// At a thousand balls the pass is a long stretch of a frame; a run that is ending leaves
// it at once, drawing and pulling nothing.
TEST_F(PairPass, StoppedDrawingSkipsThePass) {
    Ball& a = AddBall({-30, 0, 0}, 10);
    Ball& b = AddBall({20, 0, 0}, 10);
    // Zero differs from what gravity alone would leave, so even a reset to gravity would be
    // noticed.
    a.acceleration = b.acceleration = {0, 0, 0};
    sys::StopDrawing();
    const FeedbackResult drawn = Run();
    // The stop outlives the world and the settings, so it is lifted before the checks; otherwise
    // later tests would skip their passes too.
    sys::ResetQuitRequest();
    EXPECT_TRUE(drawn.lines.empty());
    ExpectVec(a.acceleration, {0, 0, 0});
    ExpectVec(b.acceleration, {0, 0, 0});
}

// The pass adds its pull to the acceleration already there, so two runs give 2k while z stays at
// one gravity. Moving the second ball to x = 100 opens the gap to 110, and the sum is dropped for
// plain gravity.
TEST_F(PairPass, PullGrowsWhileInRangeAndResetsOutside) {
    Ball& a = AddBall({-30, 0, 0}, 10);
    Ball& b = AddBall({20, 0, 0}, 10);
    Run();
    Run();
    const float k = 6 * kGravity / 31;
    ExpectVec(a.acceleration, {2 * k, 0, -kGravity});
    ExpectVec(b.acceleration, {-2 * k, 0, -kGravity});
    b.position = {100, 0, 0};
    Run();
    ExpectVec(a.acceleration, {0, 0, -kGravity});
    ExpectVec(b.acceleration, {0, 0, -kGravity});
}

// The first two balls are 15 apart with radii adding up to 20, so they overlap by 5: the first is
// moved back by 5 and the second stays. They swap velocities along x and each gains 1 away from
// the other, so 100 and -100 become -101 and 101.
TEST_F(PairPass, TouchingBallsBounceWithoutBolts) {
    Ball& a = AddBall({0, 0, 50}, 10, {100, 0, 0});
    Ball& b = AddBall({15, 0, 50}, 10, {-100, 0, 0});
    Ball& c = AddBall({-60, -60, 50}, 8, {0, 10, 0});
    Ball& d = AddBall({-60, -60, 50}, 9, {10, 0, 0});
    const FeedbackResult out = Run();
    EXPECT_TRUE(out.lines.empty());
    ExpectVec(a.velocity, {-101, 0, 0});
    ExpectVec(b.velocity, {101, 0, 0});
    ExpectVec(a.position, {-5, 0, 50});
    ExpectVec(b.position, {15, 0, 50});
    // Same centre: both reborn above the box.
    for (const Ball* reborn : {&c, &d}) {
        EXPECT_GE(reborn->position.z, 100);
        EXPECT_LE(reborn->position.z, 150);
    }
}

// The particle is 5 from the centre of a ball of radius 10. It is moved out along the same
// direction to the surface, from (3, 4) to (6, 8), and its velocity is kept.
TEST_F(PairPass, ParticlesArePushedOutOnlyWhenInteracting) {
    for (bool interact : {false, true}) {
        SCOPED_TRACE(interact);
        world.SceneObjects.clear();
        settings.interact = interact;
        AddBall({0, 0, 50}, 10);
        auto particle = std::make_unique<Explosion>();
        particle->position = {3, 4, 50};
        particle->velocity = {7, 0, 0};
        Explosion& p = *particle;
        world.SceneObjects.push_back(std::move(particle));
        Run();
        ExpectVec(p.position, interact ? Vec3{6, 8, 50} : Vec3{3, 4, 50});
        ExpectVec(p.velocity, {7, 0, 0});
    }
}

TEST_F(PairPass, LeavesThinLinesAndSmallPoints) {
    AddBall({-30, 0, 0}, 10);
    AddBall({20, 0, 0}, 10);
    RunPairPass(world, settings, bolts);
    // Drawn without the feedback capture, so the state read below is what Draw itself left behind.
    bolts.Draw();
    GLfloat width = 0, point = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetFloatv(GL_POINT_SIZE, &point);
    EXPECT_EQ(width, 1.0f);
    EXPECT_EQ(point, 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace
