#pragma once

#include "objects/SceneObject.h"

// The translucent stone slab with four opaque side faces.
class Floor : public SceneObject {
public:
    Floor();
    ~Floor() override;

    void Draw(float dt) override;

    Vec3 colour{255, 255, 255};
    Texture sideTextureA;
    Texture sideTextureB;
};
