/*
 * Tells whether a shape could touch the visible part of the window, so that callers can skip
 * drawing it. Capture takes a snapshot of the GL matrices, viewport and scissor; the tests then
 * work from that copy without calling GL, so it must run first and again whenever that state
 * changes. Points, boxes and segments are projected to window pixels and their bounding rectangle
 * is compared with the captured one. The tests lean towards keeping: whatever cannot be projected
 * counts as visible.
 */
#include "render/ScreenCull.h"

#include <algorithm>

#include "render/GLHeaders.h"

void ScreenCull::Capture() {
    GLdouble model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            // Both matrices are column-major, with row r of column c at c * 4 + r. The product is
            // projection times modelview, so one multiplication takes a point to clip space.
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * model[c * 4 + k];
            matrix[c * 4 + r] = sum;
        }
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    for (int i = 0; i < 4; ++i) viewport[i] = view[i];
    // The box holds left, bottom, right and top in pixels. The scissor narrows only this box,
    // since Project still needs the full viewport for its mapping.
    box[0] = view[0];
    box[1] = view[1];
    box[2] = static_cast<double>(view[0]) + view[2];
    box[3] = static_cast<double>(view[1]) + view[3];
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint scissor[4];
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        box[0] = std::max<double>(box[0], scissor[0]);
        box[1] = std::max<double>(box[1], scissor[1]);
        box[2] = std::min<double>(box[2], static_cast<double>(scissor[0]) + scissor[2]);
        box[3] = std::min<double>(box[3], static_cast<double>(scissor[1]) + scissor[3]);
    }
}

// On false, x and y are left unset, so callers must not read them.
bool ScreenCull::Project(const Vec3& p, double& x, double& y) const {
    const double v[3] = {p.x, p.y, p.z};
    double clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = matrix[r] * v[0] + matrix[4 + r] * v[1] + matrix[8 + r] * v[2] + matrix[12 + r];
    // Near the eye plane the division blows up; such a shape is simply kept.
    if (!(clip[3] > 1e-6)) return false;
    // Maps -1..1 onto the viewport: with x at 0 and a width of 800, a ratio of 0.5 lands at 600.
    x = viewport[0] + (clip[0] / clip[3] + 1) * 0.5 * viewport[2];
    y = viewport[1] + (clip[1] / clip[3] + 1) * 0.5 * viewport[3];
    return true;
}

bool ScreenCull::Overlaps(double left, double bottom, double right, double top,
                          double margin) const {
    // The margin, in pixels, widens the shape: a right edge at -3 with margin 5 still reaches a
    // box starting at 0. Merely touching an edge does not count.
    return right + margin > box[0] && left - margin < box[2] && top + margin > box[1] &&
           bottom - margin < box[3];
}

bool ScreenCull::PointMayShow(const Vec3& p, double margin) const {
    double x, y;
    if (!Project(p, x, y)) return true;
    return Overlaps(x, y, x, y, margin);
}

bool ScreenCull::BoxMayShow(const Vec3& low, const Vec3& high, double margin) const {
    const auto r = ProjectBox(low, high);
    return !r || Overlaps(r->left, r->bottom, r->right, r->top, margin);
}

std::optional<ScreenCull::ScreenRect> ScreenCull::ProjectBox(const Vec3& low,
                                                             const Vec3& high) const {
    // The picture of whatever lies in the box lies within the hull of its corners' pictures.
    ScreenRect r{};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks low or high on one axis: 5 is high x, low y, high z.
        const Vec3 p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                     corner & 4 ? high.z : low.z};
        double x, y;
        // One corner without a projection leaves the rectangle unbounded, so there is no result
        // and BoxMayShow keeps the box.
        if (!Project(p, x, y)) return std::nullopt;
        r.left = corner ? std::min(r.left, x) : x;
        r.right = corner ? std::max(r.right, x) : x;
        r.bottom = corner ? std::min(r.bottom, y) : y;
        r.top = corner ? std::max(r.top, y) : y;
    }
    return r;
}

bool ScreenCull::SegmentMayShow(const Vec3& a, const Vec3& b, double margin) const {
    // With both ends in front of the eye the whole segment is, and its picture is the
    // straight line between the two projected ends.
    double ax, ay, bx, by;
    if (!Project(a, ax, ay) || !Project(b, bx, by)) return true;
    // This tests the segment's bounding rectangle, so a diagonal that just misses a corner of the
    // window may still be kept.
    return Overlaps(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), margin);
}
