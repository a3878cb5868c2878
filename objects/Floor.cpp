#include "objects/Floor.h"

#include <initializer_list>

#include "objects/SpriteDraw.h"
#include "render/GLHeaders.h"
#include "resources/ResourceIds.h"

namespace {

constexpr float kSideHeight = 10;

void Corner(float s, float t, float x, float y, float z) {
    glTexCoord2f(s, t);
    glVertex3f(x, y, z);
}

}  // namespace

Floor::Floor() {
    colour = Vec3(255, 255, 255);
    scale = Vec3(1, 1, 1);
    // A missing picture leaves that face plain; nothing to report.
    texture.LoadBitmap(res::kFloorTop);
    sideTextureA.LoadBitmap(res::kFloorSide);
    sideTextureB.LoadBitmap(res::kFloorSide);
    kind = KindFloor;
}

Floor::~Floor() = default;

void Floor::Bounds(Vec3& low, Vec3& high) const {
    low = {position.x - scale.x, position.y - scale.y, position.z};
    high = {position.x + scale.x, position.y + scale.y, position.z + kSideHeight};
}

void Floor::Slab() const {
    const float x = position.x, y = position.y, z = position.z;
    const float hx = scale.x, hy = scale.y;
    glBegin(GL_QUADS);
    Corner(0, 0, x - hx, y - hy, z);
    Corner(1, 0, x + hx, y - hy, z);
    Corner(1, 1, x + hx, y + hy, z);
    Corner(0, 1, x - hx, y + hy, z);
    glEnd();
}

// The slab goes through the same vertex work as in Draw (texturing on, lighting off), so
// that it covers the very same pixels.
void Floor::MarkSlabDepth() {
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glEnable(GL_TEXTURE_2D);
    // The frame's own mask comes back afterwards (it keeps alpha as cleared).
    GLboolean colourMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_ALWAYS);
    glDepthRange(1, 1);
    Slab();
    glDepthRange(0, 1);
    glDepthFunc(GL_LEQUAL);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    glDisable(GL_TEXTURE_2D);
}

void Floor::Draw(float) {
    const float x = position.x, y = position.y, z = position.z;
    const float hx = scale.x, hy = scale.y;
    const float top = z + kSideHeight;

    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glEnable(GL_TEXTURE_2D);
    // Stone added over what lies behind at 150/255: the mirrored scene shows through.
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    glColor4ub(ToByte(colour.x), ToByte(colour.y), ToByte(colour.z), 150);
    glPushMatrix();
    Slab();

    glBindTexture(GL_TEXTURE_2D, sideTextureA.name);
    glDisable(GL_BLEND);
    for (const float side : {y - hy, y + hy}) {
        glBegin(GL_QUADS);
        Corner(0, 0, x - hx, side, z);
        Corner(1, 0, x + hx, side, z);
        Corner(1, 1, x + hx, side, top);
        Corner(0, 1, x - hx, side, top);
        glEnd();
    }

    glBindTexture(GL_TEXTURE_2D, sideTextureB.name);
    for (const float side : {x - hx, x + hx}) {
        glBegin(GL_QUADS);
        Corner(0, 0, side, y - hy, z);
        Corner(1, 0, side, y + hy, z);
        Corner(1, 1, side, y + hy, top);
        Corner(0, 1, side, y - hy, top);
        glEnd();
    }

    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}
