#pragma once

#include <memory>
#include <vector>

#include "objects/SceneObject.h"
#include "objects/Star.h"
#include "render/ScreenCull.h"

class GLUquadric;

// The sky sphere, compiled once into display list 1, and the star field in front of it.
class Background : public SceneObject {
public:
    Background(int starCount, const Vec3& colour1, const Vec3& colour2, const Vec3& colour3,
               float detail, int alpha, int octaves);
    ~Background() override;

    void Draw(float dt) override;

    Vec3 colour{255, 255, 255};
    int starCount = 0;
    GLUquadric* quadric = nullptr;
    std::vector<std::unique_ptr<Star>> stars;
    bool listBuilt = false;

private:
    void DrawStars();
    void GroupDenseStars();

    ScreenCull cull;
    // Stars past the default field's, by point size rounded to kDenseSizeStep: their sizes
    // and the first of each size's run in denseOrder.
    std::vector<unsigned> denseOrder;
    std::vector<float> denseSizes;
    std::vector<unsigned> denseStarts;
    size_t groupedStars = 0;
};
