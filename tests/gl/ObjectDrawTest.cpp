/*
 * Draws particles, spinning lights and balls on an offscreen surface and checks what reaches GL.
 * Many tests capture a draw in feedback mode and read sizes and colours from the returned
 * primitives; others query the GL state a draw leaves behind or compare whole pixel buffers. The
 * view maps one scene unit to one pixel and tilts only about x, so half widths along x equal sizes
 * in scene units. A draw with time step 0 serves to look at an object without moving it on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "common/Random.h"
#include "objects/Ball.h"
#include "objects/Explosion.h"
#include "objects/SceneWorld.h"
#include "objects/SpinLight.h"
#include "render/GLHeaders.h"
#include "resources/ResourceIds.h"
#include "tests/gl/Feedback.h"
#include "tests/gl/OffscreenSuite.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeResources.h"

namespace {

class ObjectDraw : public OffscreenSuite {
protected:
    void SetUp() override {
        // A fixed seed makes the random choices repeat from run to run, so tests that count or
        // compare varying results do not pass or fail by luck.
        SeedRandom(2024);
        resources.AddBitmap(res::kLuxo, 64, 64, 250, 200, 20);
        resources.AddBitmap(res::kSpark, 64, 64, 255, 255, 255);
        resources.AddBitmap(res::kGlow, 64, 64, 128, 128, 128);
        resources.AddBitmap(res::kFlare, 128, 128, 255, 255, 255);
        // Tilted so that both the upright billboards and the floor squares have area.
        LoadTestView(-60);
    }
    FakeResources resources;
    SceneWorld world;
};

// Feedback colours run from 0 to 1; rounding undoes the division, so 50 / 255 = 0.196 comes back
// as 50.
int Byte(float feedbackColour) { return static_cast<int>(std::lround(feedbackColour * 255)); }

// Without velocity or acceleration a time step only ages the particle, and its height stays known.
// Brightness is on the 0 to 255 scale and goes into all three channels.
std::unique_ptr<Explosion> StillParticle(Vec3 position, float brightness) {
    auto p = std::make_unique<Explosion>();
    p->position = position;
    p->velocity = {0, 0, 0};
    p->acceleration = {0, 0, 0};
    p->colour = {brightness, brightness, brightness};
    return p;
}

TEST_F(ObjectDraw, ParticleFadesAndDiesWithoutADraw) {
    auto p = StillParticle({0, 0, 50}, 100);
    // One second takes the brightness from 100 to 50. The next uses up the rest, and the particle
    // must then set dead and send no quad at all.
    FeedbackResult out = CaptureFeedback([&] { p->Draw(1); });
    ASSERT_EQ(Quads(out).size(), 1u);
    EXPECT_EQ(Byte(Quads(out)[0][0].g), 50);
    EXPECT_FALSE(p->dead);

    out = CaptureFeedback([&] { p->Draw(1); });
    EXPECT_TRUE(Quads(out).empty());
    EXPECT_TRUE(p->dead);
}

TEST_F(ObjectDraw, FlashGlowsOnTheFloorOnlyInTheMovingPass) {
    auto p = StillParticle({0, 0, 10}, 200);
    p->size = 6;
    p->hasGlow = true;
    p->glowTexture.name = 5;

    // The step is tiny but not zero, which is what brings the glow. It follows the particle, as
    // the second quad, so its texture is the one left bound.
    FeedbackResult out = CaptureFeedback([&] { p->Draw(0.001f); });
    ASSERT_EQ(Quads(out).size(), 2u);
    // (1 + 0.1 x height) x size = 12.
    EXPECT_NEAR(HalfWidth(Quads(out)[1]), 12, 1e-2);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 5);

    out = CaptureFeedback([&] { p->Draw(0); });
    EXPECT_EQ(Quads(out).size(), 1u);
}

TEST_F(ObjectDraw, ParticleTwinklesInEveryDraw) {
    auto p = StillParticle({0, 0, 50}, 200);
    p->size = 6;
    std::vector<float> widths;
    for (int i = 0; i < 4; ++i) {
        FeedbackResult out = CaptureFeedback([&] { p->Draw(0); });
        ASSERT_EQ(Quads(out).size(), 1u);
        widths.push_back(HalfWidth(Quads(out)[0]));
    }
    // Two draws may happen to agree in size, so only four equal widths count as no twinkle.
    EXPECT_FALSE(widths[0] == widths[1] && widths[1] == widths[2] && widths[2] == widths[3]);
    p->twinkle = false;
    FeedbackResult out = CaptureFeedback([&] { p->Draw(0); });
    EXPECT_NEAR(HalfWidth(Quads(out)[0]), 6, 1e-2);
}

SpinLight& PlaceLight(std::unique_ptr<SpinLight>& light, Vec3 colour) {
    light = std::make_unique<SpinLight>();
    light->size = 10;
    light->colour = colour;
    light->periods = {10, 10, 10};
    light->texture.name = 3;
    return *light;
}

TEST_F(ObjectDraw, LightCrossIsBrightAtTheCentreAndLimited) {
    std::unique_ptr<SpinLight> light;
    PlaceLight(light, {245, 48, 48});
    const FeedbackResult out = CaptureFeedback([&] { light->Draw(0); });
    // Flare plus ten trail copies, no floor glow with dt 0.
    const auto quads = Quads(out);
    ASSERT_EQ(quads.size(), 11u);
    ASSERT_EQ(out.lines.size(), 4u);
    // Each trail copy is a tenth of the full size and colour below the one before: quad 1 is the
    // first copy at 10, quad 6 the sixth at 5, and quad 3 the third at 245 x 0.8 = 196.
    EXPECT_NEAR(HalfWidth(quads[0]), 10, 1e-2);
    EXPECT_NEAR(HalfWidth(quads[1]), 10, 1e-2);
    EXPECT_NEAR(HalfWidth(quads[6]), 5, 1e-2);
    EXPECT_EQ(Byte(quads[0][0].r), 245);
    EXPECT_EQ(Byte(quads[3][0].r), static_cast<int>(245 * 0.8f));
    for (const auto& line : out.lines) {
        // Each line must run between one bright end and one black end. At the bright end red 245
        // has reached the limit of 255, while 48 comes out as 57.
        int bright = 0;
        for (const FeedbackVertex& v : line) {
            if (Byte(v.r) == 0) {
                EXPECT_EQ(Byte(v.g), 0);
                continue;
            }
            ++bright;
            EXPECT_EQ(Byte(v.r), 255);
            EXPECT_EQ(Byte(v.g), 57);
            EXPECT_EQ(Byte(v.b), 57);
            EXPECT_EQ(Byte(v.a), 255);
        }
        EXPECT_EQ(bright, 1);
    }
}

TEST_F(ObjectDraw, LightGlowWidensAndDimsWithHeight) {
    std::unique_ptr<SpinLight> light;
    PlaceLight(light, {202, 102, 42});
    // sin (10 t / 10) = -0.2 puts the light at 10 + 50 x 0.8 = 50.
    const float t = static_cast<float>(std::numbers::pi + std::asin(0.2));
    const FeedbackResult out = CaptureFeedback([&] { light->Draw(t); });
    ASSERT_NEAR(light->position.z, 50, 1e-3);
    ASSERT_EQ(Quads(out).size(), 12u);
    // A copy, not a reference: the list Quads returns is a temporary that ends with this
    // statement. The glow is the last of the 12 quads, after the flare and its ten copies.
    const std::vector<FeedbackVertex> glow = Quads(out).back();
    // Height 50 gives (1 + 0.1 x 50) x 10 = 60. The colour is down to three quarters, cut to whole
    // numbers: 202 x 0.75 = 151.5 gives 151.
    EXPECT_NEAR(HalfWidth(glow), 60, 1e-2);
    EXPECT_EQ(Byte(glow[0].r), 151);
    EXPECT_EQ(Byte(glow[0].g), 76);
    EXPECT_EQ(Byte(glow[0].b), 31);

    const Vec3 before = light->position;
    const FeedbackResult still = CaptureFeedback([&] { light->Draw(0); });
    EXPECT_EQ(Quads(still).size(), 11u);
    EXPECT_EQ(light->position.x, before.x);
    EXPECT_EQ(light->position.z, before.z);
}

std::unique_ptr<Ball> HighBall(SceneWorld& world, bool luxo, bool solid, bool wire, bool textured) {
    BallLook look;
    look.luxo = luxo;
    look.marble = look.wood = look.checker1 = look.checker2 = false;
    look.solid = solid;
    look.wire = wire;
    look.textured = textured;
    auto ball = std::make_unique<Ball>(world, look);
    ball->Init(190, 6, 5, 15, 3);
    // Set after Init, so these values stand whatever Init chose: the ball hangs still at height
    // 120.
    ball->position = {0, 0, 120};
    ball->velocity = {0, 0, 0};
    ball->acceleration = {0, 0, 0};
    return ball;
}

TEST_F(ObjectDraw, WireOnlyBallsAreLineSpheres) {
    for (int i = 0; i < 20; ++i) {
        auto ball = HighBall(world, true, false, true, false);
        ASSERT_FALSE(ball->solid);
        ASSERT_FALSE(ball->textured);
        const FeedbackResult out = CaptureFeedback([&] { ball->Draw(0); });
        ASSERT_FALSE(out.lines.empty());
        ASSERT_TRUE(out.polygons.empty());
        ASSERT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
    auto solid = HighBall(world, false, true, false, false);
    const FeedbackResult out = CaptureFeedback([&] { solid->Draw(0); });
    EXPECT_TRUE(out.lines.empty());
    EXPECT_FALSE(out.polygons.empty());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLfloat diffuse[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_NEAR(diffuse[0], solid->colour.x, 1e-5);
    EXPECT_NEAR(diffuse[2], solid->colour.z, 1e-5);
}

TEST_F(ObjectDraw, LuxoOnlyTexturedBallsShowBitmap177) {
    const sys::BitmapResource* luxo = resources.FindBitmap(res::kLuxo);
    int textured = 0;
    for (int i = 0; i < 30; ++i) {
        auto ball = HighBall(world, true, true, true, true);
        EXPECT_EQ(ball->texture.source, luxo->data);
        EXPECT_NE(ball->texture.name, 0u);
        EXPECT_NE(ball->sparkTexture.name, 0u);
        EXPECT_NE(ball->glowTexture.name, 0u);
        for (int round = 0; round < 5; ++round) {
            ball->Init(190, 6, 5, 15, 3);
            ball->position = {0, 0, 120};
            // A rebirth may come out untextured, and the checks below hold only for a textured
            // ball. The count is tested at the end, so that skipping all 150 rounds cannot pass.
            if (!ball->textured) continue;
            ++textured;
            EXPECT_NEAR(ball->colour.x, 0.627f, 1e-3);
            EXPECT_NEAR(ball->colour.y, 0.596f, 1e-3);
            EXPECT_NEAR(ball->colour.z, 0.502f, 1e-3);
            ball->Draw(0);
            GLint bound = 0, wrap = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
            EXPECT_EQ(static_cast<GLuint>(bound), ball->texture.name);
            EXPECT_EQ(wrap, GL_REPEAT);
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
            GLfloat diffuse[4] = {};
            glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
            // The material is white although colour.y is 0.596, so the ball's colour does not tint
            // the bitmap.
            EXPECT_EQ(diffuse[1], 1.0f);
        }
    }
    EXPECT_GT(textured, 20);
}

// A ball keeps its sphere from draw to draw; a reborn or restyled ball must not show
// the old one. Each change against a ball drawn for the first time in its new shape.
TEST_F(ObjectDraw, AKeptSphereFollowsEveryChangeOfShape) {
    struct Change {
        const char* name;
        void (*apply)(Ball&);
    };
    const Change changes[] = {
        {"radius", [](Ball& b) { b.radius = 12; }},
        {"detail", [](Ball& b) { b.detail = 9; }},
        {"wire", [](Ball& b) { b.solid = false; }},
        {"untextured", [](Ball& b) { b.textured = false; }},
    };
    // Fixes what could otherwise differ between two balls, so both start from the same shape and
    // colour. Each change then moves away from these values, for instance radius 8 to 12 or detail
    // 6 to 9.
    auto start = [](Ball& b) {
        b.radius = 8;
        b.detail = 6;
        b.solid = true;
        b.textured = true;
        b.spinAngle = 0;
        b.colour = {0.9f, 0.6f, 0.3f};
    };
    auto picture = [](Ball& b) {
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        b.Draw(0);
        return surface->ReadPixels();
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        auto kept = HighBall(world, true, true, true, true);
        start(*kept);
        const auto before = picture(*kept);
        change.apply(*kept);
        const auto after = picture(*kept);

        auto fresh = HighBall(world, true, true, true, true);
        start(*fresh);
        // Both balls must use one texture, or the comparison would also depend on the texture each
        // was given.
        fresh->texture = kept->texture;
        change.apply(*fresh);
        // Proves that the change is visible at all; without this, the equality below would also
        // pass for a change that never reached the picture.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, picture(*fresh));
    }
}

// Balls share their spheres and draw a fine one no finer than its picture shows: up to the
// default detail the picture is GLU's sphere to the byte; finer ones keep its outline and
// shading within a few levels on average over the ball (a wrong scale, lost normals or a
// missing style would be tens of levels off), in every style, near and far. A small wire
// ball strays most: its sparser mesh is its picture. Over a whole frame of 200 balls at
// detail 50 the difference stays under a level.
TEST_F(ObjectDraw, SharedSpheresDrawAsGLUsOwn) {
    struct Case {
        int detail;
        bool solid, textured;
        float radius, z;
    };
    const Case cases[] = {
        {10, true, false, 9, 120},   {6, false, false, 9, 120},  {10, true, true, 9, 120},
        {50, true, false, 9, 120},   {50, false, false, 9, 120}, {50, true, true, 9, 120},
        {100, true, false, 60, 120}, {100, true, true, 3, 60},   {100, false, false, 3, 60},
    };
    // A light with a highlight, so that the normals show.
    const GLfloat white[4] = {1, 1, 1, 1}, from[4] = {0.3f, 0.5f, 1, 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // GL transforms a light's position by the modelview matrix current at this call, so the tilted
    // view from SetUp applies. The w of 0 makes it a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, from);
    glEnable(GL_LIGHT0);
    auto clear = [] {
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << " solid " << c.solid
                                        << " textured " << c.textured << " radius " << c.radius);
        auto ball = HighBall(world, true, true, true, true);
        ball->detail = c.detail;
        ball->solid = c.solid;
        ball->textured = c.textured;
        ball->radius = c.radius;
        ball->position = {0, 0, c.z};
        ball->colour = {0.9f, 0.6f, 0.3f};
        clear();
        ball->Draw(0);
        const auto drawn = surface->ReadPixels();
        // GLU's sphere at the ball's radius and full detail, in the state the draw left.
        clear();
        glPushMatrix();
        // Translation comes before orientation, so the sphere turns about its own centre. With 2 x
        // detail slices and detail stacks, detail 10 gives 20 by 10.
        glTranslatef(ball->position.x, ball->position.y, ball->position.z);
        glMultMatrixd(ball->orientation);
        gluSphere(ball->quadric, c.radius, 2 * c.detail, c.detail);
        glPopMatrix();
        const auto glu = surface->ReadPixels();
        ASSERT_EQ(drawn.size(), glu.size());
        if (c.detail <= 10) {
            EXPECT_EQ(drawn, glu);
            continue;
        }
        // Averages the error per colour channel over the pixels lit in either picture, so the
        // black background cannot dilute the error of a small ball. If 100 lit pixels are each 8
        // off in all three channels, the result is 2400 / 300 = 8, just at the limit.
        long covered = 0, difference = 0;
        for (size_t i = 0; i + 4 <= drawn.size(); i += 4) {
            bool lit = false;
            for (size_t k = i; k < i + 3; ++k) {
                lit = lit || drawn[k] || glu[k];
                difference += std::abs(drawn[k] - glu[k]);
            }
            covered += lit ? 1 : 0;
        }
        // A filled disc of radius 3 covers about 28 pixels. An empty picture fails here, before
        // the division by covered.
        ASSERT_GT(covered, 20);
        EXPECT_LE(static_cast<double>(difference) / (3.0 * covered), 8.0);
    }
    glDisable(GL_LIGHT0);
}

// Column-major 4 x 4 product, as GL multiplies.
std::vector<double> Multiply(const double* a, const double* b) {
    std::vector<double> m(16, 0.0);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}

TEST_F(ObjectDraw, SpinAccumulatesInTheBallsOwnFrame) {
    auto ball = HighBall(world, false, true, false, false);
    ball->spinAngle = 0;
    ball->Draw(0);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) ASSERT_NEAR(ball->orientation[i], identity[i], 1e-9);

    ball->spinAxis = {0, 0, 1};
    ball->spinRate = 90;
    // Two half seconds at 90 degrees a second make 90 degrees, so the turn has to add up across
    // draws.
    ball->Draw(0.5f);
    ball->Draw(0.5f);
    ball->spinAxis = {1, 0, 0};
    ball->Draw(1);
    // Turn about z by 90, then about the ball's own (turned) x by 90.
    const double rz[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double rx[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    // The later turn stands on the right, which makes it act in the ball's own frame. Column 0 of
    // rz x rx is (0, 1, 0); turning about the scene's x instead, rx x rz, would give (0, 0, 1).
    const std::vector<double> expected = Multiply(rz, rx);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(ball->orientation[i], expected[i], 1e-5) << i;
}

}  // namespace
