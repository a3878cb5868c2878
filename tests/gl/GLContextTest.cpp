/*
 * Checks how GLContext creates, binds, swaps, resizes and destroys a context through the surface
 * it is given. The failure tests make one step of a scripted surface fail, then compare the alerts
 * shown and the calls recorded with what is expected. The viewport and projection tests bind a
 * real offscreen surface and read the state back from GL. RecordingAlerts is not handed to the
 * context: having one alive is what collects the messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/GLContext.h"
#include "render/GLHeaders.h"
#include "system/Quit.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/RecordingAlerts.h"

namespace {

// A surface whose steps fail on request, recording what was called.
class ScriptedSurface final : public sys::GLSurface {
public:
    std::string failAt;
    std::vector<std::string> calls;

    // Records the call before deciding its result, so a failed step also appears in calls. A
    // failAt that names no step lets every step succeed.
    bool Step(const char* name) {
        calls.push_back(name);
        return failAt != name;
    }
    bool AcquireDrawable() override { return Step("drawable"); }
    void ReleaseDrawable() override { calls.push_back("release"); }
    bool ChoosePixelFormat() override { return Step("choose"); }
    bool SetPixelFormat() override { return Step("set"); }
    bool CreateContext() override { return Step("create"); }
    bool MakeCurrent() override { return Step("current"); }
    bool DoneCurrent() override { return Step("done"); }
    bool DeleteContext() override { return Step("delete"); }
    bool SwapBuffers() override { return Step("swap"); }
    void Activate() override { calls.push_back("activate"); }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
};

std::vector<std::string> Texts(const RecordingAlerts& alerts) {
    std::vector<std::string> texts;
    for (const auto& a : alerts.alerts) texts.push_back(a.text);
    return texts;
}

TEST(GLContextTest, CreateStopsAtTheFirstFailureWithItsMessages) {
    struct Case {
        const char* failAt;
        std::vector<std::string> texts;
        bool activated;
    };
    // A failure in either pixel format step shows two messages, the step's own and then one for
    // the setup as a whole; the other steps show one.
    const std::vector<Case> cases = {
        {"", {}, true},
        {"drawable", {"Couldn't get a valid DC."}, false},
        {"choose", {"ChoosePixelFormat failed.", "SetupPixelFormat failed.\n"}, false},
        {"set", {"SetPixelFormat failed.", "SetupPixelFormat failed.\n"}, false},
        {"create", {"wglCreateContext failed."}, false},
        {"current", {"wglMakeCurrent failed."}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        RecordingAlerts alerts;
        ScriptedSurface surface;
        surface.failAt = c.failAt;
        GLContext context;
        context.window = &surface;
        EXPECT_EQ(context.Create(), c.texts.empty());
        EXPECT_EQ(Texts(alerts), c.texts);
        for (const auto& a : alerts.alerts) {
            EXPECT_EQ(a.caption, sys::ApplicationName());
            EXPECT_EQ(a.icon, sys::AlertIcon::Warning);
        }
        // Activation has to come last, so a window counts as activated only if nothing followed it
        // and no earlier step stopped the creation.
        const bool activated = !surface.calls.empty() && surface.calls.back() == "activate";
        EXPECT_EQ(activated, c.activated);
    }
}

TEST(GLContextTest, NoExtraMessageWhenRebindingAfterAFailedCreate) {
    RecordingAlerts alerts;
    ScriptedSurface surface;
    surface.failAt = "create";
    GLContext context;
    context.window = &surface;
    context.Create();
    // Drops the message of the failed creation, so that only what MakeCurrent adds is counted.
    alerts.alerts.clear();
    context.MakeCurrent();  // the scene's constructor does this next
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST(GLContextTest, FailedSwapShowsOneMessageAndQuitsWithZero) {
    // A refused swap, and a swap with no context behind it (creation failed), which
    // must not pass for a presented frame.
    for (const char* failAt : {"swap", "create", "current"}) {
        SCOPED_TRACE(failAt);
        ScriptedSurface surface;
        GLContext context;
        context.window = &surface;
        surface.failAt = failAt;
        {
            // Takes the alerts of a failed creation in a scope of its own, so the recorder below
            // sees only those of the swap.
            RecordingAlerts creating;
            context.Create();
        }
        RecordingAlerts alerts;
        // Starts at -1 because 0 is the expected code; starting at 0 would not show whether the
        // handler ran.
        int quitCode = -1;
        sys::ResetQuitRequest();
        sys::SetQuitHandler([&](int code) { quitCode = code; });
        context.SwapBuffers();
        // The handler refers to quitCode, which ends with this pass of the loop, so it has to be
        // removed before then.
        sys::SetQuitHandler(nullptr);
        EXPECT_EQ(Texts(alerts), std::vector<std::string>{"SwapBuffers failed."});
        EXPECT_EQ(quitCode, 0);
        EXPECT_TRUE(sys::QuitRequested());
        sys::ResetQuitRequest();
    }
}

// Stands for a window whose context was first bound elsewhere: the drawable is
// 64 x 48 but the window reports its own size.
class ResizedWindow final : public sys::GLSurface {
public:
    OffscreenSurface egl{64, 48};
    bool AcquireDrawable() override { return egl.AcquireDrawable(); }
    void ReleaseDrawable() override { egl.ReleaseDrawable(); }
    bool ChoosePixelFormat() override { return egl.ChoosePixelFormat(); }
    bool SetPixelFormat() override { return egl.SetPixelFormat(); }
    bool CreateContext() override { return egl.CreateContext(); }
    bool MakeCurrent() override { return egl.MakeCurrent(); }
    bool DoneCurrent() override { return egl.DoneCurrent(); }
    bool DeleteContext() override { return egl.DeleteContext(); }
    bool SwapBuffers() override { return egl.SwapBuffers(); }
    void Activate() override {}
    // Unlike the 64 x 48 drawable: GL starts a new context's viewport at the drawable's size, so
    // reading back 40 x 30 shows that Create set it from the window.
    int Width() const override { return 40; }
    int Height() const override { return 30; }
};

TEST(GLContextTest, CreateSetsTheViewportFromTheWindow) {
    ResizedWindow surface;
    GLContext context;
    context.window = &surface;
    ASSERT_TRUE(context.Create());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 30);
    context.Destroy();
}

TEST(GLContextTest, DestroyGoesOnAfterFailures) {
    RecordingAlerts alerts;
    ScriptedSurface surface;
    GLContext context;
    context.window = &surface;
    ASSERT_TRUE(context.Create());
    // Set only after Create has succeeded, so that Destroy meets the failure with a complete
    // context to take down. It must still get as far as releasing the drawable, the last call.
    surface.failAt = "done";
    context.Destroy();
    EXPECT_EQ(Texts(alerts), std::vector<std::string>{"wglMakeCurrent failed."});
    EXPECT_EQ(surface.calls.back(), "release");
}

TEST(GLContextTest, ResizeSetsViewportAndFortyDegreePerspective) {
    OffscreenSurface surface(64, 48);
    GLContext context;
    context.window = &surface;
    ASSERT_TRUE(context.Create());
    context.Resize(1024, 768);
    EXPECT_DOUBLE_EQ(context.aspect, 4.0 / 3.0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_PROJECTION);  // left selected for the scene
    GLdouble projection[16];
    // Read before the reference matrix is built, because that overwrites the same matrix;
    // glLoadIdentity and gluPerspective reach it only because Resize left the projection selected.
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glLoadIdentity();
    gluPerspective(40.0, 4.0 / 3.0, 1.0, 3000.0);
    GLdouble expected[16];
    glGetDoublev(GL_PROJECTION_MATRIX, expected);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection[i], expected[i], 1e-9) << i;
    // 40 degrees vertically: cot(20 degrees) on the diagonal.
    EXPECT_NEAR(projection[5], 1.0 / std::tan(20.0 * 3.14159265358979323846 / 180.0), 1e-6);
    context.Destroy();
}

}  // namespace
