#pragma once

#include "common/Vec3.h"

// A colour (0..255 scale) for any point of space. Composites are trees of these.
class SolidTexture {
public:
    virtual ~SolidTexture() = default;

    virtual Vec3 ColorAt(const Vec3& point) const = 0;
    // out[i] = ColorAt(points[i]), bit for bit, for a whole row of points. The default asks
    // point by point; composites override it to batch their noise and their children.
    virtual void ColorRow(const Vec3* points, int count, Vec3* out) const;
    virtual void SetScale(float x, float y, float z);

    Vec3 scale{1, 1, 1};

protected:
    Vec3 Scaled(const Vec3& point) const {
        return {point.x / scale.x, point.y / scale.y, point.z / scale.z};
    }
};
