#include "render/SolidTexture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "render/SolidChecker.h"
#include "render/SolidColor.h"
#include "render/SolidNoiseBlend.h"
#include "render/SolidNoiseRings.h"

namespace {

// Rows are worked in pieces of this many points, so the scratch stays on the stack.
constexpr int kChunk = 256;

}  // namespace

void SolidTexture::SetScale(float x, float y, float z) { scale = {x, y, z}; }

void SolidTexture::ColorRow(const Vec3* points, int count, Vec3* out) const {
    for (int i = 0; i < count; ++i) out[i] = ColorAt(points[i]);
}

Vec3 SolidColor::ColorAt(const Vec3&) const { return colour; }

void SolidColor::ColorRow(const Vec3*, int count, Vec3* out) const {
    std::fill(out, out + count, colour);
}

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

bool SolidChecker::InFirst(const Vec3& point) const {
    const Vec3 p = Scaled(point);
    const int s = CheckerSign(p.x, cell.x) * CheckerSign(p.y, cell.y) * CheckerSign(p.z, cell.z);
    return s > 0;
}

Vec3 SolidChecker::ColorAt(const Vec3& point) const {
    return InFirst(point) ? first->ColorAt(point) : second->ColorAt(point);
}

void SolidChecker::ColorRow(const Vec3* points, int count, Vec3* out) const {
    // Each child gets its own cells' points as one batch; the results go back in place.
    int slot[2][kChunk];
    Vec3 batch[2][kChunk];
    Vec3 colour[2][kChunk];
    for (int start = 0; start < count; start += kChunk) {
        const int m = std::min(kChunk, count - start);
        int size[2] = {0, 0};
        for (int i = 0; i < m; ++i) {
            const int c = InFirst(points[start + i]) ? 0 : 1;
            slot[c][size[c]] = start + i;
            batch[c][size[c]++] = points[start + i];
        }
        const SolidTexture* child[2] = {first.get(), second.get()};
        for (int c = 0; c < 2; ++c) {
            if (size[c] == 0) continue;
            child[c]->ColorRow(batch[c], size[c], colour[c]);
            for (int k = 0; k < size[c]; ++k) out[slot[c][k]] = colour[c][k];
        }
    }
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

Vec3 SolidNoiseBlend::NoisePoint(const Vec3& point) const {
    const Vec3 p = Scaled(point);
    return {p.x / divisor.x, p.y / divisor.y, p.z / divisor.z};
}

Vec3 SolidNoiseBlend::Mix(float f, const Vec3& low, const Vec3& high) const {
    float x = f / (2.0f * normaliser) + 0.5f;
    if (x > 1.0f) x = 1.0f;
    if (x < 0.0f) x = 0.0f;
    return high * x + low * (1.0f - x);
}

Vec3 SolidNoiseBlend::ColorAt(const Vec3& point) const {
    const Vec3 q = NoisePoint(point);
    const float f = noise.Fractal3(q.x, q.y, q.z, alpha, octaves);
    return Mix(f, first->ColorAt(point), second->ColorAt(point));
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

Vec3 SolidNoiseRings::NoisePoint(const Vec3& point) const {
    const Vec3 p = Scaled(point);
    return {p.x / divisor.x, p.y / divisor.y, p.z / divisor.z};
}

Vec3 SolidNoiseRings::Mix(float f, const Vec3& low, const Vec3& high) const {
    const float x = (f / (2.0f * normaliser) + 0.5f) * static_cast<float>(rings);
    // Below zero the fraction is negative too and the colour overshoots the first child.
    const float frac = x - static_cast<float>(static_cast<int>(x));
    return high * frac + low * (1.0f - frac);
}

Vec3 SolidNoiseRings::ColorAt(const Vec3& point) const {
    const Vec3 q = NoisePoint(point);
    const float f = noise.Fractal3(q.x, q.y, q.z, alpha, octaves);
    return Mix(f, first->ColorAt(point), second->ColorAt(point));
}

namespace {

// The noise-driven composites' row: batch the noise and both children, then mix per point.
template <class Node>
void NoiseRow(const Node& node, const Vec3* points, int count, Vec3* out) {
    float x[kChunk], y[kChunk], z[kChunk], f[kChunk];
    Vec3 low[kChunk], high[kChunk];
    for (int start = 0; start < count; start += kChunk) {
        const int m = std::min(kChunk, count - start);
        for (int i = 0; i < m; ++i) {
            const Vec3 q = node.NoisePoint(points[start + i]);
            x[i] = q.x;
            y[i] = q.y;
            z[i] = q.z;
        }
        node.noise.Fractal3Batch(x, y, z, m, node.alpha, node.octaves, f);
        node.first->ColorRow(points + start, m, low);
        node.second->ColorRow(points + start, m, high);
        for (int i = 0; i < m; ++i) out[start + i] = node.Mix(f[i], low[i], high[i]);
    }
}

}  // namespace

void SolidNoiseBlend::ColorRow(const Vec3* points, int count, Vec3* out) const {
    NoiseRow(*this, points, count, out);
}

void SolidNoiseRings::ColorRow(const Vec3* points, int count, Vec3* out) const {
    NoiseRow(*this, points, count, out);
}
