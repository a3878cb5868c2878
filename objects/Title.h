#pragma once

#include "objects/SceneObject.h"

// The logo panel: fully shown for showTime seconds of frame time, then fading out.
class Title : public SceneObject {
public:
    explicit Title(float showTime);
    ~Title() override;

    void Draw(float dt) override;

    float opacity = 255;
    float showTime = 5;
};
