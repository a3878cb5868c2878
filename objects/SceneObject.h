#pragma once

#include "common/Vec3.h"
#include "render/Texture.h"

// Every kind of object, one code each. The light setup and the ball-pair pass test them
// (the pair pass casts on the code alone), so no two kinds may share one.
enum ObjectKind : int {
    KindPlain = 0,  // SceneObject itself
    KindSpinLight = 1,
    KindBall = 2,
    KindExplosion = 3,
    KindStar = 4,
    KindTitle = 5,
    KindFloor = 6,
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
    ObjectKind kind = KindPlain;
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
