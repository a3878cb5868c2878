#pragma once

#include <memory>

#include "render/PerlinNoise.h"
#include "render/SolidTexture.h"

// Wood: the noise value, stretched over a number of rings, blends each ring from the
// first child to the second. Building one draws its noise tables from the shared stream.
class SolidNoiseRings final : public SolidTexture {
public:
    SolidNoiseRings(std::unique_ptr<SolidTexture> first_, std::unique_ptr<SolidTexture> second_,
                    const Vec3& divisor_, float alpha_, int octaves_, int rings_);

    Vec3 ColorAt(const Vec3& point) const override;
    void ColorRow(const Vec3* points, int count, Vec3* out) const override;

    std::unique_ptr<SolidTexture> first;
    std::unique_ptr<SolidTexture> second;
    PerlinNoise noise;
    Vec3 divisor;
    float alpha;
    int octaves;
    int rings;
    float normaliser;

    // The two halves of ColorAt, shared with ColorRow so the two cannot drift apart: the
    // point the noise is read at, and the colour for a noise value.
    Vec3 NoisePoint(const Vec3& point) const;
    Vec3 Mix(float f, const Vec3& low, const Vec3& high) const;
};
