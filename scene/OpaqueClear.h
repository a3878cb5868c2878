#pragma once

#include "render/GLHeaders.h"

// A compositor blends our window with what lies below by its alpha, and blending and
// translucent texels would leave alpha below 1: the clear makes every pixel opaque and
// nothing drawn afterwards writes alpha. No blend of ours reads the destination's alpha,
// so the colours are what they would be without the mask.
inline void ClearOpaque(GLbitfield mask) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(mask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}
