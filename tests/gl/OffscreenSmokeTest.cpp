/*
 * Clears an offscreen surface to red and reads it back, which shows that one CreateAndBind call
 * gives a context fit for drawing.
 */
#include <gtest/gtest.h>

#include "render/GLHeaders.h"
#include "tests/gl/OffscreenSurface.h"

TEST(OffscreenSurface, ClearsAndReadsBack) {
    OffscreenSurface surface(32, 16);
    ASSERT_TRUE(surface.CreateAndBind());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    auto pixels = surface.ReadPixels();
    ASSERT_EQ(pixels.size(), 32u * 16u * 4u);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
}
