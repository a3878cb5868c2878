#pragma once

#include "objects/SceneObject.h"

// A coloured light on a Lissajous path, drawn as a flare with a cross, a comet trail
// and a floor glow.
class SpinLight : public SceneObject {
public:
    static constexpr int kTrailLength = 10;

    SpinLight();
    ~SpinLight() override;

    void Init(const Vec3& colour, float size);
    void Draw(float dt) override;
    // The motion part of a draw: age, position on the path and the trail.
    void Step(float dt);
    // Position on the path at time parameter u (= 10 x seconds).
    Vec3 PathAt(float u) const;
    // The same with one parameter per axis.
    Vec3 PathAt(const Vec3& u) const;

    Vec3 colour;
    Vec3 periods;
    // Seconds along the path, one clock per axis, each wrapped by whole cycles of its own
    // sine: one clock for all three would grow without end, and float steps with it.
    Vec3 pathTime{0, 0, 0};
    int size = 15;
    Vec3 trail[kTrailLength];
    Texture glowTexture;
};
