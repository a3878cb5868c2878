#include "scene/BoltBatch.h"

#include "render/GLHeaders.h"

namespace {

constexpr float kGlowWidth = 4;
constexpr float kGlowAlpha = 0.5f;

}  // namespace

void BoltBatch::Clear() {
    vertices.clear();
    colours.clear();
}

void BoltBatch::Add(const Vec3& from, const Vec3& to, float r, float g, float b) {
    vertices.insert(vertices.end(), {from.x, from.y, from.z, to.x, to.y, to.z});
    colours.insert(colours.end(), {r, g, b, kGlowAlpha, r, g, b, kGlowAlpha});
}

// Only segments that can reach the picture go to the driver: in the mirrored pass most
// bolts lie outside the floor's scissor box. The rest keep their order.
void BoltBatch::Draw() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);

    shownVertices.clear();
    shownColours.clear();
    if (!vertices.empty()) {
        cull.Capture();
        // The glow's half width and its smooth edge.
        constexpr double kReach = kGlowWidth / 2 + 3;
        for (size_t i = 0; i + 6 <= vertices.size(); i += 6) {
            const Vec3 from{vertices[i], vertices[i + 1], vertices[i + 2]};
            const Vec3 to{vertices[i + 3], vertices[i + 4], vertices[i + 5]};
            if (!cull.SegmentMayShow(from, to, kReach)) continue;
            shownVertices.insert(shownVertices.end(), vertices.begin() + i,
                                 vertices.begin() + i + 6);
            const size_t c = i / 6 * 8;
            shownColours.insert(shownColours.end(), colours.begin() + c, colours.begin() + c + 8);
        }
    }
    const auto ends = static_cast<GLsizei>(shownVertices.size() / 3);
    if (ends > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, shownVertices.data());
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, shownColours.data());
        glLineWidth(kGlowWidth);
        glDrawArrays(GL_LINES, 0, ends);
        glDisableClientState(GL_COLOR_ARRAY);
        // The current colour is undefined after a colour array; the core sets it anew
        // and leaves it white, as a bolt always did.
        glColor4f(1, 1, 1, 1);
        glLineWidth(1);
        glDrawArrays(GL_LINES, 0, ends);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    glLineWidth(1);
    glPointSize(1);
}
