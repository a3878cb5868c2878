#pragma once

#include <memory>

#include "render/SolidTexture.h"

// 3D checkerboard: cells of the given size alternate between two children.
class SolidChecker final : public SolidTexture {
public:
    SolidChecker(std::unique_ptr<SolidTexture> first_, std::unique_ptr<SolidTexture> second_,
                 const Vec3& cell_);

    Vec3 ColorAt(const Vec3& point) const override;
    void ColorRow(const Vec3* points, int count, Vec3* out) const override;

    std::unique_ptr<SolidTexture> first;
    std::unique_ptr<SolidTexture> second;
    Vec3 cell;

private:
    bool InFirst(const Vec3& point) const;
};
