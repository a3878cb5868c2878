/*
 * Compiles GLU spheres into display lists on demand, with one quadric serving all of them and
 * restyled before each compile.
 */
#include "render/SphereLists.h"

#include <algorithm>

#include "render/GLHeaders.h"

unsigned SphereLists::NewListNumber() {
    static unsigned next = 5000;
    return next++;
}

SphereLists::~SphereLists() {
    if (quadric) gluDeleteQuadric(quadric);
}

unsigned SphereLists::List(int stacks, bool solid, bool textured) {
    stacks = std::clamp(stacks, 1, kMaxStacks);
    const int style = !solid ? 0 : textured ? 2 : 1;
    // Each style spans kMaxStacks + 1 slots, so a filled, untextured sphere of 20 stacks uses 1 *
    // 101 + 20 = 121; zero means not compiled yet.
    unsigned& list = lists[static_cast<size_t>(style * (kMaxStacks + 1) + stacks)];
    if (list) return list;
    if (!quadric && !quadricFailed) {
        quadric = gluNewQuadric();
        quadricFailed = !quadric;
    }
    if (!quadric) return 0;
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricDrawStyle(quadric, solid ? GLU_FILL : GLU_LINE);
    gluQuadricTexture(quadric, textured ? GL_TRUE : GL_FALSE);
    list = NewListNumber();
    glNewList(list, GL_COMPILE);
    gluSphere(quadric, 1.0, 2 * stacks, stacks);
    glEndList();
    return list;
}
