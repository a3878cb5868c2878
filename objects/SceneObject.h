#pragma once

#include "common/Vec3.h"
#include "render/Texture.h"

// Kind codes tested by the light setup and the ball-pair pass.
enum ObjectKind : int {
    KindSpinLight = 1,
    KindBall = 2,
    KindExplosion = 3,
};

// Base of everything that moves. Draw (dt) advances the object by dt seconds and
// issues its drawing; the frame loop calls it twice per frame (dt, then 0).
class SceneObject {
public:
    SceneObject();
    virtual ~SceneObject();

    virtual void Draw(float dt);
    // Debugging aid: writes a description to stdout.
    virtual bool Dump();

    // Integrates with constant acceleration over the step.
    void Move(float dt);

    Vec3 velocity{0, 0, 0};
    Vec3 acceleration{0, 0, 0};
    Vec3 scale{1, 1, 1};
    Vec3 position{0, 0, 0};
    float lifetime = 0;
    int kind = 0;
    float gravity = 0;
    Vec3 cameraRotation{0, 0, 0};
    Vec3 cameraTranslation{0, 0, 0};
    double spinRate = 0;
    double spinAngle = 0;
    Vec3 spinAxis{0, 0, 1};
    Texture texture;
    double orientation[16] = {};
    bool dead = false;
};
