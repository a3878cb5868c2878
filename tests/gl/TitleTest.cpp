/*
 * Steps a title through frames of chosen length and checks its lifetime, opacity and end, then
 * draws one into a small surface to see that it covers what is there. The tests pass time to the
 * title through Draw, which also paints, so even those about timing need the fixture's GL context.
 */
#include <gtest/gtest.h>

#include "objects/Title.h"
#include "render/GLHeaders.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeClock.h"

namespace {

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(surface.CreateAndBind()); }
    FakeClock clock;
    OffscreenSurface surface{64, 64};
};

}  // namespace

TEST_F(TitleTest, ShownForTheShowTimeThenFadesAtTwentyUnitsPerSecond) {
    Title title(5);
    EXPECT_EQ(title.kind, KindTitle);
    EXPECT_EQ(title.lifetime, 0.0f);
    // One frame takes 0.125 * 20 = 2.5 off the opacity, so 255 lasts 102 frames: the fade begins
    // with frame 41 and ends with frame 142.
    struct Expect {
        int frame;
        float opacity;
        bool dead;
    };
    // Frames of 0.125 s: lifetime reaches exactly 5.0 at frame 40, which is not above it.
    const Expect table[] = {{1, 255, false},  {40, 255, false},   {41, 252.5f, false},
                            {42, 250, false}, {141, 2.5f, false}, {142, 0, true}};
    int frame = 0;
    for (const Expect& e : table) {
        while (frame < e.frame) {
            title.Draw(0.125f);
            ++frame;
        }
        SCOPED_TRACE(e.frame);
        EXPECT_FLOAT_EQ(title.opacity, e.opacity);
        EXPECT_EQ(title.dead, e.dead);
    }
}

TEST_F(TitleTest, ZeroFrameTimeChangesNothing) {
    for (float showTime : {0.0f, 5.0f}) {
        Title title(showTime);
        for (int i = 0; i < 50; ++i) title.Draw(0);
        EXPECT_EQ(title.lifetime, 0.0f);
        EXPECT_EQ(title.opacity, 255.0f);
        EXPECT_FALSE(title.dead);
        // With no show time the first real step starts the fade.
        title.Draw(0.5f);
        // Half a second at 20 a second takes off 10; with 5 s to show, a lifetime of 0.5 is still
        // below the limit.
        EXPECT_FLOAT_EQ(title.opacity, showTime == 0 ? 245.0f : 255.0f);
        const float lifetime = title.lifetime, opacity = title.opacity;
        title.Draw(0);
        EXPECT_EQ(title.lifetime, lifetime);
        EXPECT_EQ(title.opacity, opacity);
    }
}

TEST_F(TitleTest, DrawnOverEverythingWithoutTheDepthTest) {
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);  // the x-z panel faces the viewer
    glClearColor(0, 0, 0, 1);
    // No depth is less than 0, so under GL_LESS the panel can appear only if Draw turns the depth
    // test off.
    glClearDepth(0);  // everything nearer than the panel
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    Title title(5);
    title.texture.name = 0;  // plain panel: white where the logo would be
    title.Draw(0);
    glFinish();
    const auto pixels = surface.ReadPixels();
    EXPECT_GT(pixels[(32 * 64 + 32) * 4], 200);
    // Draw leaves this state behind, so whatever is drawn next has to set its own.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}
