/*
 * Pins console cell height to whole-number division by 30: 768 gives 25, 29 gives 0.
 */
#include <gtest/gtest.h>

#include "scene/Scene.h"

TEST(SceneConsole, CellHeightIsAThirtiethOfTheWindowTruncated) {
    const int cases[][2] = {{600, 20}, {31, 1}, {30, 1}, {29, 0}, {768, 25}, {720, 24}, {1080, 36}};
    for (const auto& c : cases) EXPECT_EQ(ConsoleCellHeight(c[0]), c[1]) << c[0];
}
