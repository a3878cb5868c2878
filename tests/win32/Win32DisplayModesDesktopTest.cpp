#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/win32/Win32DisplayModes.h"
#include "platform/win32/WinApi.h"

// Runs in a 1024x768 Wine virtual desktop (tests/win32/in-virtual-desktop.sh), which offers
// the usual list of sizes at 60 Hz, as a real display would.
namespace {

constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;

class Win32DisplayModesDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), kDesktopWidth) << "not in the test desktop";
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), kDesktopHeight) << "not in the test desktop";
    }
    void TearDown() override {
        // Whatever a test did, the next one starts from the desktop's own size.
        ChangeDisplaySettingsW(nullptr, 0);
    }
    Win32DisplayModes modes_;
};

TEST_F(Win32DisplayModesDesktopTest, ASwitchTakesTheRequestedSizeAndRestoreUndoesIt) {
    const auto before = modes_.Enumerate(sys::DisplayModes::kCurrentSettings);
    ASSERT_TRUE(before.has_value());
    // The stored defaults: 640x480 at 16 bits, any frequency and flags.
    ASSERT_TRUE(modes_.Change({640, 480, 16, -1, -1}));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    const auto during = modes_.Enumerate(sys::DisplayModes::kCurrentSettings);
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->pelsWidth, 640);
    EXPECT_EQ(during->pelsHeight, 480);
    EXPECT_EQ(during->bitsPerPel, 16);
    // A depth the list lacks runs at one it has rather than not at all.
    ASSERT_TRUE(modes_.Change({640, 400, 13, -1, -1}));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 400);

    ASSERT_TRUE(modes_.Change({800, 600, before->bitsPerPel, before->displayFrequency, 0}));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);

    modes_.Restore();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kDesktopWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kDesktopHeight);
    // Once restored, nothing is left to undo.
    ASSERT_TRUE(modes_.Change({800, 600, before->bitsPerPel, -1, -1}));
    modes_.Restore();
    modes_.Restore();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kDesktopWidth);
}

TEST_F(Win32DisplayModesDesktopTest, EveryListedSizeCanBeChosenAndAnUnlistedOneIsRefused) {
    int switched = 0;
    std::set<std::pair<int, int>> sizes;
    for (int i = 0;; ++i) {
        const auto mode = modes_.Enumerate(i);
        if (!mode) break;
        if (mode->pelsWidth > kDesktopWidth || mode->pelsHeight > kDesktopHeight) continue;
        // One switch per size: each takes the desktop a moment.
        if (!sizes.insert({mode->pelsWidth, mode->pelsHeight}).second) continue;
        ASSERT_TRUE(modes_.Change(*mode)) << mode->pelsWidth << "x" << mode->pelsHeight;
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), mode->pelsWidth);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), mode->pelsHeight);
        ++switched;
    }
    EXPECT_GE(switched, 3);
    modes_.Restore();

    // The display's default rate, as Windows reports and the dialog stores it, is whichever
    // rate the size is listed at.
    for (const int defaultRate : {0, 1}) {
        ASSERT_TRUE(modes_.Change({800, 600, 32, defaultRate, -1})) << defaultRate << " Hz";
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
        modes_.Restore();
    }

    // Listed sizes at a rate the list does not have, and a size it does not have.
    EXPECT_FALSE(modes_.Change({800, 600, 32, 75, -1}));
    EXPECT_FALSE(modes_.Change({801, 600, 32, -1, -1}));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kDesktopWidth);
}

}  // namespace
