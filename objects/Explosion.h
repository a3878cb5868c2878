#pragma once

#include "objects/SceneObject.h"

// One glowing particle of a ball's burst: a twinkling billboard that fades out.
class Explosion : public SceneObject {
public:
    Explosion();
    ~Explosion() override;

    void Init(const Vec3& position, const Vec3& colour, float gravity);
    void Draw(float dt) override;

    Vec3 colour;
    int size = 4;
    bool twinkle = true;
    bool hasGlow = false;
    Texture glowTexture;
    Texture sparkTexture;
};
