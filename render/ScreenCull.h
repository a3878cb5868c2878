#pragma once

#include <optional>

#include "common/Vec3.h"

// Says, from the matrices, viewport and scissor box in force when it was captured, whether
// a point or a line segment can leave any fragment on screen. What it rejects would have
// been drawn nowhere, so leaving it out changes no pixel; anything it cannot bound (an end
// at or behind the eye) it keeps.
class ScreenCull {
public:
    void Capture();
    // margin: how far in pixels the drawn shape reaches beyond the projected point or line.
    bool PointMayShow(const Vec3& p, double margin) const;
    bool SegmentMayShow(const Vec3& a, const Vec3& b, double margin) const;
    // Anything inside the axis-aligned box from low to high.
    bool BoxMayShow(const Vec3& low, const Vec3& high, double margin) const;

    struct ScreenRect {
        double left, bottom, right, top;
    };
    // The window rectangle (before any clipping) holding the picture of everything in the
    // box; none when a corner lies at or behind the eye.
    std::optional<ScreenRect> ProjectBox(const Vec3& low, const Vec3& high) const;

private:
    bool Project(const Vec3& p, double& x, double& y) const;
    bool Overlaps(double left, double bottom, double right, double top, double margin) const;

    double matrix[16] = {};  // projection times modelview, column-major
    double viewport[4] = {};
    double box[4] = {};  // left, bottom, right, top of what can still be drawn
};
