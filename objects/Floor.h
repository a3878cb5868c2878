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
    // Sets the depth to 1 exactly where Draw's slab lands and leaves the colour alone.
    // Call with the matrix Draw will see.
    void MarkSlabDepth();

    Vec3 colour{255, 255, 255};
    Texture sideTextureA;
    Texture sideTextureB;

private:
    void Slab() const;
};
