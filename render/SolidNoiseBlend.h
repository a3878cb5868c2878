#pragma once

#include <memory>

#include "render/PerlinNoise.h"
#include "render/SolidTexture.h"

// Marble: fractal noise blends from the first child (low) to the second (high).
// Building one draws its noise tables from the shared random stream.
class SolidNoiseBlend final : public SolidTexture {
public:
    SolidNoiseBlend(std::unique_ptr<SolidTexture> first_, std::unique_ptr<SolidTexture> second_,
                    const Vec3& divisor_, float alpha_, int octaves_);

    Vec3 ColorAt(const Vec3& point) const override;
    void ColorRow(const Vec3* points, int count, Vec3* out) const override;

    std::unique_ptr<SolidTexture> first;
    std::unique_ptr<SolidTexture> second;
    PerlinNoise noise;
    Vec3 divisor;
    float alpha;
    int octaves;
    float normaliser;

    // The two halves of ColorAt, shared with ColorRow so the two cannot drift apart: the
    // point the noise is read at, and the colour for a noise value.
    Vec3 NoisePoint(const Vec3& point) const;
    Vec3 Mix(float f, const Vec3& low, const Vec3& high) const;
};

// Sum of (1/alpha)^i over the integers 0 <= i < alpha - 1; shared with the rings.
float NoiseNormaliser(float alpha);
