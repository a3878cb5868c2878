#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "config/ConfigModel.h"

namespace {

using sys::DisplayMode;

// Which entry the video-mode list starts on.
TEST(ConfigModelTest, VideoModeToSelectShowsTheModeThatWillBeUsed) {
    const std::vector<DisplayMode> list = {
        {640, 480, 24, 60, 0},  {1024, 768, 24, 60, 0}, {1280, 800, 24, 60, 0},
        {1280, 800, 24, 75, 0}, {1024, 768, 24, 60, 0},
    };
    const std::optional<DisplayMode> none;
    const DisplayMode inUse{1280, 800, 24, 60, 0};
    struct Case {
        const char* what;
        int32_t number;
        std::optional<DisplayMode> stored;
        std::optional<DisplayMode> current;
        int want;
    };
    const Case cases[] = {
        {"fresh profile: the mode in use", -1, none, inUse, 2},
        {"the stored number names an entry", 3, DisplayMode{640, 480, 24, 60, 0}, inUse, 3},
        {"the first and the last entry", 0, none, inUse, 0},
        {"the last entry", 4, none, inUse, 4},
        {"no number: the entry of the stored mode", -1, DisplayMode{1280, 800, 24, 75, 0}, inUse,
         3},
        {"number beyond the list: the stored mode", 5, DisplayMode{1024, 768, 24, 60, 0}, inUse, 1},
        {"a stored rate of -1 takes any", 99, DisplayMode{1280, 800, 24, -1, -1}, none, 2},
        {"a stored depth of 0 takes any", -1, DisplayMode{640, 480, 0, 60, 0}, inUse, 0},
        {"stored mode not listed: the mode in use", -1, DisplayMode{800, 600, 24, 60, 0}, inUse, 2},
        {"stored rate differs: the mode in use", -1, DisplayMode{640, 480, 24, 75, 0}, inUse, 2},
        {"stored depth differs: the mode in use", -1, DisplayMode{640, 480, 16, 60, 0}, inUse, 2},
        {"mode in use not listed", -1, none, DisplayMode{1920, 1080, 24, 60, 0}, -1},
        {"mode in use unknown", -7, none, none, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigModel::VideoModeToSelect(list, c.number, c.stored, c.current), c.want)
            << c.what;
    EXPECT_EQ(ConfigModel::VideoModeToSelect({}, 0, inUse, inUse), -1) << "no modes at all";
}

}  // namespace
