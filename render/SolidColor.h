/*
 * Gives the same fixed colour at every point, so neither position nor scale affects it.
 */
#pragma once

#include "render/SolidTexture.h"

class SolidColor final : public SolidTexture {
public:
    explicit SolidColor(const Vec3& colour_) : colour(colour_) {}

    Vec3 ColorAt(const Vec3& point) const override;
    void ColorRow(const Vec3* points, int count, Vec3* out) const override;

    Vec3 colour;
};
