#include "render/SolidTexture.h"

#include <cstdlib>
#include <utility>

#include "render/SolidChecker.h"
#include "render/SolidColor.h"
#include "render/SolidNoiseBlend.h"
#include "render/SolidNoiseRings.h"

void SolidTexture::SetScale(float x, float y, float z) { scale = {x, y, z}; }

Vec3 SolidColor::ColorAt(const Vec3&) const { return colour; }

SolidChecker::SolidChecker(std::unique_ptr<SolidTexture> first_,
                           std::unique_ptr<SolidTexture> second_, const Vec3& cell_)
    : first(std::move(first_)), second(std::move(second_)), cell(cell_) {}

namespace {

// +1 or -1 for one axis of the checkerboard.
inline int CheckerSign(float p, float cell) {
    const int i = static_cast<int>(p);
    int period = static_cast<int>(cell);
    // A cell below one unit would divide by zero; it behaves as a one-unit cell.
    if (period == 0) period = 1;
    const int m = i % period;
    int s = cell / 2.0f > static_cast<float>(std::abs(m)) ? 1 : -1;
    if (i < 0) s = -s;
    return s;
}

}  // namespace

Vec3 SolidChecker::ColorAt(const Vec3& point) const {
    const Vec3 p = Scaled(point);
    const int s = CheckerSign(p.x, cell.x) * CheckerSign(p.y, cell.y) * CheckerSign(p.z, cell.z);
    return s > 0 ? first->ColorAt(point) : second->ColorAt(point);
}

float NoiseNormaliser(float alpha) {
    // The bound is alpha - 1 (not the octave count): alpha 2 gives the single term 1.
    // Past 64 terms every further weight is far below float resolution.
    float sum = 0.0f;
    float weight = 1.0f;
    for (int i = 0; i < 64 && static_cast<float>(i) < alpha - 1.0f; ++i) {
        sum += weight;
        weight /= alpha;
    }
    // An alpha of 1 or less leaves the sum empty; 1 keeps the noise scale finite.
    return sum > 0.0f ? sum : 1.0f;
}

SolidNoiseBlend::SolidNoiseBlend(std::unique_ptr<SolidTexture> first_,
                                 std::unique_ptr<SolidTexture> second_, const Vec3& divisor_,
                                 float alpha_, int octaves_)
    : first(std::move(first_)),
      second(std::move(second_)),
      divisor(divisor_),
      alpha(alpha_),
      octaves(octaves_),
      normaliser(NoiseNormaliser(alpha_)) {}

Vec3 SolidNoiseBlend::ColorAt(const Vec3& point) const {
    const Vec3 p = Scaled(point);
    const float f =
        noise.Fractal3(p.x / divisor.x, p.y / divisor.y, p.z / divisor.z, alpha, octaves);
    float x = f / (2.0f * normaliser) + 0.5f;
    if (x > 1.0f) x = 1.0f;
    if (x < 0.0f) x = 0.0f;
    return second->ColorAt(point) * x + first->ColorAt(point) * (1.0f - x);
}

SolidNoiseRings::SolidNoiseRings(std::unique_ptr<SolidTexture> first_,
                                 std::unique_ptr<SolidTexture> second_, const Vec3& divisor_,
                                 float alpha_, int octaves_, int rings_)
    : first(std::move(first_)),
      second(std::move(second_)),
      divisor(divisor_),
      alpha(alpha_),
      octaves(octaves_),
      rings(rings_),
      normaliser(NoiseNormaliser(alpha_)) {}

Vec3 SolidNoiseRings::ColorAt(const Vec3& point) const {
    const Vec3 p = Scaled(point);
    const float f =
        noise.Fractal3(p.x / divisor.x, p.y / divisor.y, p.z / divisor.z, alpha, octaves);
    const float x = (f / (2.0f * normaliser) + 0.5f) * static_cast<float>(rings);
    // Below zero the fraction is negative too and the colour overshoots the first child.
    const float frac = x - static_cast<float>(static_cast<int>(x));
    return second->ColorAt(point) * frac + first->ColorAt(point) * (1.0f - frac);
}
