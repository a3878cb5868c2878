#pragma once

#include <gtest/gtest.h>

#include "tests/gl/OffscreenSurface.h"

// One offscreen context shared by every test of a suite.
class OffscreenSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        surface = new OffscreenSurface(400, 400);
        ASSERT_TRUE(surface->CreateAndBind());
    }
    static void TearDownTestSuite() {
        delete surface;
        surface = nullptr;
    }

    static inline OffscreenSurface* surface = nullptr;
};
