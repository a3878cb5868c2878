/*
 * Builds gradient noise and cellular distances from a seed. The Noise constructor fills a shuffled
 * permutation and the gradient tables, and the sampling methods afterwards only read them. The
 * point samplers hash the corners of the lattice cell around a point into those tables and blend
 * the results; Fbm and Turbulence call them through OctaveSum at rising frequencies. Worley keeps
 * no table and seeds a generator for each grid cell it looks at.
 */
#include "tools/artwork/Noise.h"

#include <cmath>
#include <utility>

namespace art {

namespace {

// Slope and curvature are both 0 at t = 0 and t = 1, so neighbouring lattice cells join without a
// crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

int Wrap(int i, int period) {
    if (period <= 0) return i;
    // A negative index leaves a negative remainder, which is shifted up: -1 with period 4 gives 3,
    // the last cell.
    const int m = i % period;
    return m < 0 ? m + period : m;
}

}  // namespace

Noise::Noise(uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 256; ++i) perm_[i] = static_cast<uint8_t>(i);
    for (int i = 255; i > 0; --i) std::swap(perm_[i], perm_[rng.Int(0, i)]);
    for (int i = 0; i < 256; ++i) {
        // Unit gradients spread over the sphere for 3D, over the circle for 2D.
        const float z = rng.Range(-1, 1), a = rng.Range(0, 6.2831853f);
        // A uniform z with a uniform angle spreads the points evenly over the sphere's area.
        const float r = std::sqrt(1 - z * z);
        gx_[i] = r * std::cos(a);
        gy_[i] = r * std::sin(a);
        gz_[i] = z;
        ax_[i] = std::cos(a);
        ay_[i] = std::sin(a);
    }
}

float Noise::At(float x, float y, int px, int py) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    auto grad = [&](int cx, int cy, float ox, float oy) {
        const int h = Hash(Wrap(ix + cx, px), Wrap(iy + cy, py));
        return ax_[h] * ox + ay_[h] * oy;
    };
    const float n00 = grad(0, 0, dx, dy), n10 = grad(1, 0, dx - 1, dy);
    const float n01 = grad(0, 1, dx, dy - 1), n11 = grad(1, 1, dx - 1, dy - 1);
    const float u = Fade(dx), v = Fade(dy);
    const float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
    // With unit gradients the blend stays within about 0.707, the bound at a cell's centre, so 1.4
    // stretches it to about 0.99.
    return (a + (b - a) * v) * 1.4f;
}

float Noise::At(float x, float y, float z) const {
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float dx = x - fx, dy = y - fy, dz = z - fz;
    auto grad = [&](int cx, int cy, int cz) {
        const int h = Hash(ix + cx, iy + cy, iz + cz);
        return gx_[h] * (dx - cx) + gy_[h] * (dy - cy) + gz_[h] * (dz - cz);
    };
    const float u = Fade(dx), v = Fade(dy), w = Fade(dz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float x00 = lerp(grad(0, 0, 0), grad(1, 0, 0), u);
    const float x10 = lerp(grad(0, 1, 0), grad(1, 1, 0), u);
    const float x01 = lerp(grad(0, 0, 1), grad(1, 0, 1), u);
    const float x11 = lerp(grad(0, 1, 1), grad(1, 1, 1), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w) * 1.6f;
}

namespace {

// Octaves at doubling frequency and halving amplitude, normalised to the first octave's
// range. `octave` gets the frequency factor.
template <typename Octave>
float OctaveSum(int octaves, Octave octave) {
    // Needs at least one octave, or norm stays 0. Three octaves weigh 1, 0.5 and 0.25 and are
    // divided by 1.75.
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0, f = 1; o < octaves; ++o, f *= 2) {
        sum += amp * octave(f);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace

float Noise::Fbm(float x, float y, int octaves, int px, int py) const {
    // The periods grow with the frequency, so each octave still tiles over the same span; a period
    // of 0 stays 0.
    return OctaveSum(octaves, [&](int f) { return At(x * f, y * f, px * f, py * f); });
}

float Noise::Fbm(float x, float y, float z, int octaves) const {
    return OctaveSum(octaves, [&](int f) { return At(x * f, y * f, z * f); });
}

float Noise::Turbulence(float x, float y, int octaves, int px, int py) const {
    return OctaveSum(octaves, [&](int f) { return std::fabs(At(x * f, y * f, px * f, py * f)); });
}

float Noise::Turbulence(float x, float y, float z, int octaves) const {
    return OctaveSum(octaves, [&](int f) { return std::fabs(At(x * f, y * f, z * f)); });
}

Cell Worley(float u, float v, int cells, uint64_t seed) {
    const float x = u * cells, y = v * cells;
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cell best{1e9f, 1e9f, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            const int wx = Wrap(gx, cells), wy = Wrap(gy, cells);
            const int id = wy * cells + wx;
            // Seeding from the wrapped id gives a cell the same point on both sides of the seam,
            // while fx and fy below use the unwrapped position. With 4 cells, gx = -1 takes the
            // point of column 3 but measures it just left of column 0.
            Rng rng(seed * 7919 + static_cast<uint64_t>(id) * 104729 + 17);
            const float fx = gx + 0.1f + 0.8f * rng.Uniform();
            const float fy = gy + 0.1f + 0.8f * rng.Uniform();
            const float d = std::hypot(x - fx, y - fy);
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.id = id;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}

}  // namespace art
