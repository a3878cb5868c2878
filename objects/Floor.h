#pragma once

#include "objects/SceneObject.h"

// The translucent stone slab with four opaque side faces.
class Floor : public SceneObject {
public:
    Floor();
    ~Floor() override;

    void Draw(float dt) override;
    // Corners of the box the slab and its sides fill, in the coordinates it is drawn in.
    void Bounds(Vec3& low, Vec3& high) const;

    Vec3 colour{255, 255, 255};
    Texture sideTextureA;
    Texture sideTextureB;
};
