/*
 * Binds a texture and reads its state back from GL for comparison, so that tests of different
 * loading paths share one set of checks; the texture stays bound afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include "render/GLHeaders.h"
#include "render/Texture.h"

// What every texture of the program shares: one level, clamped, linear, modulated.
inline void ExpectTextureConventions(const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, t.name);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(v, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v);
    EXPECT_EQ(v, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &v);
    EXPECT_EQ(v, t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &v);
    EXPECT_EQ(v, 0);  // one level only
    // The environment mode belongs to the texture unit, not to the texture, so this sees whatever
    // was set last.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &v);
    EXPECT_EQ(v, GL_MODULATE);
}
