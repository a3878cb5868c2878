#pragma once

#include <gtest/gtest.h>

#include "platform/egl/EglSurface.h"

// One offscreen context shared by every test of a suite.
class OffscreenSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        surface = new EglSurface(400, 400);
        ASSERT_TRUE(surface->CreateAndBind());
    }
    static void TearDownTestSuite() {
        delete surface;
        surface = nullptr;
    }

    static inline EglSurface* surface = nullptr;
};
