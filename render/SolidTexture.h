#pragma once

#include "common/Vec3.h"

// A colour (0..255 scale) for any point of space. Composites are trees of these.
class SolidTexture {
public:
    virtual ~SolidTexture() = default;

    virtual Vec3 ColorAt(const Vec3& point) const = 0;
    virtual void SetScale(float x, float y, float z);

    Vec3 scale{1, 1, 1};

protected:
    Vec3 Scaled(const Vec3& point) const {
        return {point.x / scale.x, point.y / scale.y, point.z / scale.z};
    }
};
