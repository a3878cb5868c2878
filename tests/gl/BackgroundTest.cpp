/*
 * Builds star backgrounds from a fixed random seed, draws them offscreen and checks the star data,
 * the pixels and the GL state left behind. Each test gets its own bound surface before it makes a
 * background, because drawing needs a current context. The picture tests keep no stored images:
 * they compare two drawings made in the same run, either at different camera angles or against a
 * plain star-by-star reference. Display list 1 ties these together: a background's first Draw
 * compiles it and the reference replays it, so Draw has to come first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/Random.h"
#include "objects/Background.h"
#include "render/GLHeaders.h"
#include "render/PerlinNoise.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeClock.h"

namespace {

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(surface.CreateAndBind()); }

    // Seeding right before construction makes the star field the same on every run and independent
    // of what other tests drew from the generator.
    std::unique_ptr<Background> Make(int stars, uint32_t seed = 4242) {
        SeedRandom(seed);
        return std::make_unique<Background>(stars, Vec3(250, 153, 22), Vec3(60, 160, 240),
                                            Vec3(0, 0, 0), 1.0f, 3, 6);
    }

    // The scene's camera and projection, looking at the origin.
    void LoadCamera() {
        glViewport(0, 0, 160, 120);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40, 160.0 / 120.0, 1, 3000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, -250, 150, 0, 0, 0, 0, 0, 1);
    }

    // `preTurnZ` is applied after the camera and before Draw, so it turns the whole background
    // from outside, on top of whatever turn Draw makes from `rotation`.
    std::vector<uint8_t> DrawWith(Background& background, const Vec3& rotation,
                                  float preTurnZ = 0) {
        LoadCamera();
        glRotatef(preTurnZ, 0, 0, 1);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        background.cameraRotation = rotation;
        background.Draw(0);
        glFinish();
        return surface.ReadPixels();
    }

    FakeClock clock;
    OffscreenSurface surface{160, 120};
};

// Counts pixels, not levels. A pixel counts when its red, green and blue differences add up to
// more than 6: (2, 2, 2) is let through, (3, 2, 2) is counted. Alpha is ignored.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >
             6;
    return n;
}

}  // namespace

TEST_F(BackgroundTest, StarsLieInNoiseBandsWithTheirSizesAndColours) {
    auto background = Make(1500);
    ASSERT_EQ(background->stars.size(), 1499u);
    int bluish = 0, reddish = 0, far = 0;
    for (const auto& star : background->stars) {
        EXPECT_EQ(star->kind, KindStar);
        const float distance = Vec3::Length(star->position);
        EXPECT_GE(distance, 400 - 0.01f);
        EXPECT_LE(distance, 1500 + 0.01f);
        EXPECT_GE(star->size, 0.0f);
        EXPECT_LE(star->size, 3.0f);

        const Vec3& c = star->colour;
        // Brightness scales all three channels alike, so it cancels out of the ratios below, and
        // the lowest ratio is 205/255, about 0.804. The strongest channel itself runs from 127.5
        // to 255, a brightness of 0.5 to 1. A pure white star has three equal channels and goes to
        // the other branch, whose checks it also meets.
        if (c.x == c.y && c.x != c.z) {
            ++bluish;  // (c, c, 255) x brightness
            EXPECT_GE(c.z, 127.5f - 0.01f);
            EXPECT_LE(c.z, 255.0f);
            EXPECT_GE(c.x / c.z, 205.0f / 255 - 1e-5f);
            EXPECT_LE(c.x / c.z, 1.0f);
        } else {
            ++reddish;  // (255, c, c) x brightness
            EXPECT_EQ(c.y, c.z);
            EXPECT_GE(c.x, 127.5f - 0.01f);
            EXPECT_LE(c.x, 255.0f);
            EXPECT_GE(c.y / c.x, 205.0f / 255 - 1e-5f);
            EXPECT_LE(c.y / c.x, 1.0f);
        }
        // Retried stars were tested at their final place: there the noise is near zero.
        if (distance > 1000.5f) {
            ++far;
            // The noise is sampled at a scaled-down position: a star 1100 out along x is looked up
            // at 2.2. The limit works out at about 0.119.
            const Vec3 q = star->position * 0.002f;
            EXPECT_LT(std::fabs(SharedNoise().Fractal3(q.x, q.y, q.z, 3, 8)), 0.5f / 4.2f);
        }
    }
    // Loose lower bounds for the 1499 stars, so that the checks in each branch above cannot pass
    // merely because no star reached them.
    EXPECT_GT(bluish, 500);
    EXPECT_GT(reddish, 500);
    EXPECT_GT(far, 100);
}

TEST_F(BackgroundTest, OneStarFewerThanTheCount) {
    // A count of 0 must give no stars, like 1, and not wrap round to a huge number.
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {10, 9}};
    for (const auto& c : cases) EXPECT_EQ(Make(c[0])->stars.size(), static_cast<size_t>(c[1]));
}

TEST_F(BackgroundTest, ListOneIsCompiledOnTheFirstDrawOnly) {
    auto background = Make(50);
    EXPECT_FALSE(background->listBuilt);
    const float start = background->lifetime;
    LoadCamera();
    background->Draw(0.5f);
    EXPECT_TRUE(background->listBuilt);
    EXPECT_TRUE(glIsList(1));
    // Take the list away: a second compile would bring it back.
    glDeleteLists(1, 1);
    // A time step of 0 leaves the lifetime alone, so the total at the end is the 0.5 of the first
    // Draw.
    background->Draw(0);
    EXPECT_FALSE(glIsList(1));
    EXPECT_FLOAT_EQ(background->lifetime, start + 0.5f);
}

TEST_F(BackgroundTest, TurnsWithTheCameraZAngleOnly) {
    auto background = Make(1500);
    const auto still = DrawWith(*background, Vec3(0, 0, 0));
    const auto tilted = DrawWith(*background, Vec3(35, -20, 0));
    // Tilts about x and y must have no effect at all, so not one pixel may differ.
    EXPECT_EQ(Differing(still, tilted), 0);

    // Shows that the comparison does notice a turn; without it, a background that ignored every
    // angle would pass the check above.
    const auto turned = DrawWith(*background, Vec3(0, 0, 40));
    EXPECT_GT(Differing(still, turned), 100);
    // The same turn applied from outside gives the same picture.
    const auto turnedOutside = DrawWith(*background, Vec3(0, 0, 0), 40);
    EXPECT_EQ(Differing(turned, turnedOutside), 0);
}

TEST_F(BackgroundTest, SkyIsDrawnWithoutDepthAndLeavesStarStateOn) {
    auto background = Make(20);
    LoadCamera();
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    background->Draw(0);
    GLfloat depth = 0;
    // The centre pixel of the 160 x 120 view. The buffer was cleared to 1.0, the far end, so a
    // depth written there by the sky would normally read as less.
    glReadPixels(80, 60, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
    // Starts as true so that the check below fails if the query does not fill it in.
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_FALSE(mask);
    // Draw does not restore these, so whatever is drawn next inherits blending, smooth points and
    // disabled depth writes.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

namespace {

// Every star on its own at its exact size, in list order: what the field always drew.
std::vector<uint8_t> OneByOne(Background& background, OffscreenSurface& surface) {
    // Needs the camera loaded and an earlier Draw in the same context, which compiled list 1. That
    // Draw's blend and point state also carries over to the stars here.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(1);
    for (const auto& star : background.stars) {
        // The point size cannot change between glBegin and glEnd, so each star gets a pair of its
        // own.
        glPointSize(star->size);
        glBegin(GL_POINTS);
        glColor3f(star->colour.x / 255.0f, star->colour.y / 255.0f, star->colour.z / 255.0f);
        glVertex3f(star->position.x, star->position.y, star->position.z);
        glEnd();
    }
    glFinish();
    return surface.ReadPixels();
}

}  // namespace

// The default field draws star by star as it always did; a dense one batches its further
// stars by rounded size, which no eye can tell apart at a screen's size (only where stars
// overlap does the order show). Either way the last star's size stays in force.
TEST_F(BackgroundTest, ADenseFieldDrawsAsItsStarsOneByOne) {
    // Takes over from the fixture's smaller surface as the one drawn to and read.
    OffscreenSurface screen{640, 480};
    ASSERT_TRUE(screen.CreateAndBind());
    for (const int count : {1500, 20000}) {
        SCOPED_TRACE(count);
        auto background = Make(count);
        LoadCamera();
        // LoadCamera() sets a 160 x 120 viewport. The larger one has the same 4:3 shape, so the
        // projection still fits.
        glViewport(0, 0, 640, 480);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        background->Draw(0);
        glFinish();
        const auto drawn = screen.ReadPixels();
        GLfloat size = 0;
        // Read before OneByOne(), which sets point sizes itself and would hide what Draw left.
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, background->stars.back()->size);
        // Puts the matrices back to the same start for the reference, whatever Draw did to them.
        LoadCamera();
        glViewport(0, 0, 640, 480);
        const auto reference = OneByOne(*background, screen);
        if (count == 1500) {
            // The default field has to match byte for byte, alpha included.
            EXPECT_EQ(drawn, reference);
            continue;
        }
        // `lit` counts pixels with any difference at all, not bright ones. `difference` sums the
        // levels over 307200 pixels of three channels, so an average of 0.05 allows 46080 levels
        // in total.
        long lit = 0, difference = 0;
        for (size_t i = 0; i + 4 <= drawn.size(); i += 4) {
            bool any = false;
            for (size_t k = i; k < i + 3; ++k) {
                any = any || drawn[k] != reference[k];
                difference += std::abs(drawn[k] - reference[k]);
            }
            lit += any ? 1 : 0;
        }
        // A star at a wrong size or colour, or left out, is tens of levels off.
        EXPECT_LE(static_cast<double>(difference) / (3.0 * static_cast<double>(drawn.size() / 4)),
                  0.05);
        // One pixel in fifty: fewer than 6144 of the 307200 may differ. This catches small
        // differences spread widely, which the average alone would let through.
        EXPECT_LT(lit, static_cast<long>(drawn.size() / 4 / 50));
    }
}
