#pragma once

#include "objects/SceneObject.h"

// One glowing particle of a ball's burst: a twinkling billboard that fades out.
class Explosion : public SceneObject {
public:
    Explosion();
    ~Explosion() override;

    void Init(const Vec3& position, const Vec3& colour, float gravity);
    void Draw(float dt) override;
    // The motion part of a draw: age, fade, death, drag, move, rest on the floor.
    // False once the particle has faded out (it is then dead and must not be drawn).
    bool Step(float dt);

    Vec3 colour;
    int size = 4;
    bool twinkle = true;
    bool hasGlow = false;
    Texture glowTexture;
    Texture sparkTexture;
};
