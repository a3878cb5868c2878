#include <gtest/gtest.h>

#include <functional>

#include "app/InputRules.h"
#include "app/SaverView.h"
#include "render/GLContext.h"
#include "scene/Scene.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryProfileStore.h"

namespace {

// The offscreen surface, with a say at every swap: what a window's event loop would run
// while the view is inside the start-up or a frame.
class SwapHookSurface final : public sys::GLSurface {
public:
    SwapHookSurface(int width, int height) : inner_(width, height) {}
    bool AcquireDrawable() override { return inner_.AcquireDrawable(); }
    void ReleaseDrawable() override { inner_.ReleaseDrawable(); }
    bool ChoosePixelFormat() override { return inner_.ChoosePixelFormat(); }
    bool SetPixelFormat() override { return inner_.SetPixelFormat(); }
    bool CreateContext() override { return inner_.CreateContext(); }
    bool MakeCurrent() override { return inner_.MakeCurrent(); }
    bool DoneCurrent() override { return inner_.DoneCurrent(); }
    bool DeleteContext() override { return inner_.DeleteContext(); }
    bool SwapBuffers() override {
        ++swaps;
        if (onSwap) onSwap();
        return inner_.SwapBuffers();
    }
    void Activate() override { inner_.Activate(); }
    int Width() const override { return inner_.Width(); }
    int Height() const override { return inner_.Height(); }

    std::function<void()> onSwap;
    int swaps = 0;

private:
    OffscreenSurface inner_;
};

class SaverViewTest : public ::testing::Test {
protected:
    SaverViewTest() : view(store) {
        // A small world: the view's work, not the scene's, is under test.
        store.values[MemoryProfileStore::Key("Configuration", "NoBalls")] = "2";
        store.values[MemoryProfileStore::Key("Configuration", "NoLights")] = "1";
        store.values[MemoryProfileStore::Key("Configuration", "BgNumSta")] = "10";
        view.modeName = "Saver";
        view.clientWidth = 160;
        view.clientHeight = 120;
    }
    ~SaverViewTest() override { view.Destroy(); }

    int SceneWidth() const { return view.GetScene()->glContext->width; }
    int SceneHeight() const { return view.GetScene()->glContext->height; }

    FakeClock clock;
    MemoryProfileStore store;
    SwapHookSurface surface{160, 120};
    SaverView view;
};

TEST_F(SaverViewTest, BuildsTheSceneAndDrawsAFrameAtTheClientSize) {
    ASSERT_TRUE(view.Build(&surface));
    EXPECT_TRUE(view.running);
    EXPECT_FALSE(view.Busy());
    view.Started();
    EXPECT_EQ(SceneWidth(), 160);
    EXPECT_EQ(SceneHeight(), 120);
    ASSERT_TRUE(view.CanDraw());
    const int before = surface.swaps;
    view.Frame();
    EXPECT_EQ(surface.swaps, before + 1);
}

// A message box's loop inside a frame, or the toolkit's during the start-up, can deliver
// a new size: the scene takes it only once it is out of the frame or whole.
TEST_F(SaverViewTest, ASizeThatComesWhileBusyWaitsForTheEnd) {
    bool resized = false;
    surface.onSwap = [&] {
        if (resized) return;
        resized = true;
        EXPECT_TRUE(view.Busy());
        view.Resize(200, 100);
    };
    ASSERT_TRUE(view.Build(&surface));
    ASSERT_TRUE(resized) << "the start-up presents its console";
    EXPECT_EQ(SceneWidth(), 160);
    // The last size that came during the start-up is the first one, not the window's.
    view.Started();
    EXPECT_EQ(SceneWidth(), 200);
    EXPECT_EQ(SceneHeight(), 100);

    int widthDuringFrame = 0;
    surface.onSwap = [&] {
        view.Resize(320, 240);
        widthDuringFrame = SceneWidth();
    };
    view.Frame();
    EXPECT_EQ(widthDuringFrame, 200);
    EXPECT_EQ(SceneWidth(), 320);
    EXPECT_EQ(SceneHeight(), 240);
}

TEST_F(SaverViewTest, PauseStopsFramesAndASizeWhilePausedStillApplies) {
    ASSERT_TRUE(view.Build(&surface));
    view.Started();
    EXPECT_FALSE(view.KeyDown(input::kKeyP));
    EXPECT_FALSE(view.running);
    EXPECT_FALSE(view.CanDraw());
    const int before = surface.swaps;
    view.Frame();
    EXPECT_EQ(surface.swaps, before);
    view.Resize(100, 80);
    EXPECT_EQ(SceneWidth(), 100);
    EXPECT_FALSE(view.KeyDown(input::kKeyP));
    EXPECT_TRUE(view.CanDraw());
    // Any other key ends full screen.
    EXPECT_TRUE(view.KeyDown('A'));
}

// Each window has coordinates of its own: the first message in another window of the
// saver counts from where it arrives, so a jump between outputs is no travel.
TEST_F(SaverViewTest, MouseTravelIsCountedInEachWindowsOwnPixels) {
    const int left = 0, right = 0;
    EXPECT_FALSE(view.MouseMoved(&left, 10, 10));
    EXPECT_FALSE(view.MouseMoved(&left, 310, 10));
    EXPECT_FALSE(view.MouseMoved(&right, 1500, 10));
    EXPECT_FALSE(view.MouseMoved(&right, 1650, 10));
    // 300 + 150 so far; 60 more is past the limit within the second.
    clock.Advance(500);
    EXPECT_TRUE(view.MouseMoved(&right, 1710, 10));
}

TEST_F(SaverViewTest, APreviewOnlySteers) {
    view.modeName = "Preview";
    ASSERT_TRUE(view.Build(&surface));
    EXPECT_FALSE(view.KeyDown('A'));
    EXPECT_FALSE(view.SystemKey());
    EXPECT_FALSE(view.FocusLost());
    EXPECT_FALSE(view.MouseMoved(this, 0, 0));
    EXPECT_FALSE(view.MouseMoved(this, 2000, 0));
    EXPECT_TRUE(view.running);
}

}  // namespace
