/*
 * Checks against a table that CentredStart puts a length in the middle of an extent, whether or
 * not it fits.
 */
#include <gtest/gtest.h>

#include "config/WindowPlacement.h"

namespace {

// One axis of the dialog's placement, as both faces use it.
TEST(WindowPlacementTest, CentresAndKeepsAWindowThatFitsOnTheScreen) {
    struct Case {
        const char* what;
        int start, extent, length, want;
    };
    // Halves are cut towards zero: 30 + 257 / 2 is 158, and -81 / 2 is -40.
    const Case cases[] = {
        {"fits", 0, 1024, 642, 191},
        {"below a top panel", 30, 738, 481, 158},
        {"second screen", 1920, 1280, 642, 2239},
        {"just fits", 0, 642, 642, 0},
        {"too large: the overhang is shared", 0, 400, 481, -40},
        {"one pixel too large", 0, 640, 642, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredStart(c.start, c.extent, c.length), c.want) << c.what;
}

}  // namespace
