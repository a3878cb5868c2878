#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/win32/Win32DisplayModes.h"
#include "platform/win32/WinApi.h"

// What any Windows display offers, a bare Wine on Xvfb included: the mode in use, a list
// that ends, and refusals of modes the list does not have.
namespace {

std::vector<sys::DisplayMode> ListAll(Win32DisplayModes& modes) {
    std::vector<sys::DisplayMode> all;
    for (int i = 0; i < 10000; ++i) {
        auto mode = modes.Enumerate(i);
        if (!mode) break;
        all.push_back(*mode);
    }
    return all;
}

TEST(Win32DisplayModesTest, TheModeInUseIsTheScreenAndTheListEnds) {
    Win32DisplayModes modes;
    const auto current = modes.Enumerate(sys::DisplayModes::kCurrentSettings);
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->pelsWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(current->pelsHeight, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(current->bitsPerPel, 0);
    EXPECT_GE(current->displayFrequency, 0);

    const std::vector<sys::DisplayMode> all = ListAll(modes);
    ASSERT_FALSE(all.empty());
    ASSERT_LT(all.size(), 10000u);
    bool listed = false;
    for (const sys::DisplayMode& mode : all)
        listed = listed ||
                 (mode.pelsWidth == current->pelsWidth && mode.pelsHeight == current->pelsHeight);
    EXPECT_TRUE(listed);
    // Numbers below -1 are the API's other questions, not list entries.
    for (int index : {-2, -3, INT_MIN, static_cast<int>(all.size()), INT_MAX})
        EXPECT_FALSE(modes.Enumerate(index).has_value()) << index;
}

TEST(Win32DisplayModesTest, ModesTheListDoesNotHaveAreRefusedAndTheOneInUseIsKept) {
    Win32DisplayModes modes;
    const auto current = modes.Enumerate(sys::DisplayModes::kCurrentSettings);
    ASSERT_TRUE(current.has_value());
    const int w = current->pelsWidth, h = current->pelsHeight;
    struct Case {
        const char* what;
        sys::DisplayMode request;
    };
    const Case refused[] = {
        {"unknown size", {12345, 678, current->bitsPerPel, -1, -1}},
        {"width only", {w, h + 1, current->bitsPerPel, -1, -1}},
        {"unknown frequency", {w, h, current->bitsPerPel, 1234, -1}},
        {"unknown flags", {w, h, current->bitsPerPel, -1, 0x7700}},
    };
    for (const Case& c : refused) EXPECT_FALSE(modes.Change(c.request)) << c.what;

    EXPECT_TRUE(modes.Change({w, h, current->bitsPerPel, -1, -1}));
    EXPECT_TRUE(modes.Change({w, h, current->bitsPerPel, current->displayFrequency, -1}));
    modes.Restore();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), w);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), h);
}

}  // namespace
