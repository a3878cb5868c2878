#pragma once

#include "objects/SceneObject.h"

// One point of the background's star field; drawn by the background, never listed.
class Star : public SceneObject {
public:
    Star() {
        kind = KindStar;
        lifetime = 0;
    }

    Vec3 colour;
    float size = 1;
};
