#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/wayland/WaylandOutputs.h"

namespace {

// A 1.5 output left of a 2 output, and one whose mode is not known yet.
const std::vector<WaylandOutput> kOutputs = {
    {"DP-1", 0, 0, 1280, 720, 1920, 1080},
    {"DP-2", 1280, 0, 960, 540, 1920, 1080},
    {"HDMI-A-1", 2240, 0, 800, 600, 0, 0},
};

TEST(WaylandOutputsTest, PixelsPerUnitComeFromTheMatchingOutputsMode) {
    struct Case {
        const char* name;
        int x, y, width, height;
        double expected;
    };
    const Case cases[] = {
        {"DP-1", 0, 0, 1280, 720, 1.5},
        {"DP-2", 1280, 0, 960, 540, 2.0},
        // The name wins over a place that was already updated for another output.
        {"DP-2", 0, 0, 1280, 720, 2.0},
        // A toolkit that names outputs otherwise still finds them by their place.
        {"", 1280, 0, 960, 540, 2.0},
        {"unknown", 0, 0, 1280, 720, 1.5},
        // Nothing matches, or the place only nearly does: the toolkit's ratio.
        {"unknown", 0, 0, 1280, 721, 3.0},
        {"", 5000, 0, 800, 600, 3.0},
        {"HDMI-A-1", 2240, 0, 800, 600, 3.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(
            WaylandOutputs::PixelsPerUnit(kOutputs, c.name, c.x, c.y, c.width, c.height, 3.0),
            c.expected)
            << c.name << " at " << c.x << "," << c.y << " " << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(WaylandOutputs::PixelsPerUnit({}, "DP-1", 0, 0, 1280, 720, 1.25), 1.25);
}

TEST(WaylandOutputsTest, NoCompositorReadsNothing) {
    ::setenv("WAYLAND_DISPLAY", "/nonexistent/quorvane-no-compositor", 1);
    EXPECT_TRUE(WaylandOutputs::Read().empty());
}

}  // namespace
