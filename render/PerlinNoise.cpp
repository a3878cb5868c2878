#include "render/PerlinNoise.h"

#include <cmath>

#include "common/Random.h"

namespace {

constexpr int kMask = PerlinNoise::kSize - 1;
constexpr float kOffset = 4096.0f;

// Mixed precision as in the reference: the product t * t stays float, the rest runs in
// double and is rounded back once.
inline float SCurve(float t) { return static_cast<float>(t * t * (3.0 - 2.0 * t)); }

inline float Lerp(float t, float a, float b) { return a + t * (b - a); }

inline float Dot(const float* g, float a, float b, float c) {
    return a * g[0] + b * g[1] + c * g[2];
}

}  // namespace

PerlinNoise::PerlinNoise() {
    for (int i = 0; i < kSize; ++i) {
        permutation[i] = i;
        // Three draws the tables never use; they keep the stream in step.
        RandomRange(0, 1);
        RandomRange(0, 1);
        RandomRange(0, 1);
        float* g = gradients[i];
        g[0] = RandomRange(0, 1);
        g[1] = RandomRange(0, 1);
        g[2] = RandomRange(0, 1);
        const float length = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        if (length == 0.0f) {
            // Three zero draws give no direction; take the octant's diagonal so every
            // gradient stays a unit vector.
            const float d = 1.0f / std::sqrt(3.0f);
            g[0] = g[1] = g[2] = d;
        } else {
            g[0] /= length;
            g[1] /= length;
            g[2] /= length;
        }
    }
    for (int k = kSize - 1; k > 0; --k) {
        const float s = (2.0f * static_cast<float>(NextRandom()) / 32767.0f - 1.0f) * 127.0f;
        const int j = static_cast<int>(s) + 128;
        const int t = permutation[k];
        permutation[k] = permutation[j];
        permutation[j] = t;
    }
    for (int i = 0; i < kSize + 2; ++i) {
        permutation[kSize + i] = permutation[i];
        for (int c = 0; c < 3; ++c) gradients[kSize + i][c] = gradients[i][c];
    }
}

float PerlinNoise::Noise3(float x, float y, float z) const {
    float t = x + kOffset;
    const int bx0 = static_cast<int>(t) & kMask;
    const int bx1 = (bx0 + 1) & kMask;
    const float rx0 = t - static_cast<float>(static_cast<int>(t));
    const float rx1 = rx0 - 1.0f;

    t = y + kOffset;
    const int by0 = static_cast<int>(t) & kMask;
    const int by1 = (by0 + 1) & kMask;
    const float ry0 = t - static_cast<float>(static_cast<int>(t));
    const float ry1 = ry0 - 1.0f;

    t = z + kOffset;
    const int bz0 = static_cast<int>(t) & kMask;
    const int bz1 = (bz0 + 1) & kMask;
    const float rz0 = t - static_cast<float>(static_cast<int>(t));
    const float rz1 = rz0 - 1.0f;

    const int i = permutation[bx0];
    const int j = permutation[bx1];
    const int b00 = permutation[i + by0];
    const int b10 = permutation[j + by0];
    const int b01 = permutation[i + by1];
    const int b11 = permutation[j + by1];

    const float sx = SCurve(rx0);
    const float sy = SCurve(ry0);
    const float sz = SCurve(rz0);

    float u = Dot(gradients[b00 + bz0], rx0, ry0, rz0);
    float v = Dot(gradients[b10 + bz0], rx1, ry0, rz0);
    float a = Lerp(sx, u, v);
    u = Dot(gradients[b01 + bz0], rx0, ry1, rz0);
    v = Dot(gradients[b11 + bz0], rx1, ry1, rz0);
    float b = Lerp(sx, u, v);
    const float c = Lerp(sy, a, b);

    u = Dot(gradients[b00 + bz1], rx0, ry0, rz1);
    v = Dot(gradients[b10 + bz1], rx1, ry0, rz1);
    a = Lerp(sx, u, v);
    u = Dot(gradients[b01 + bz1], rx0, ry1, rz1);
    v = Dot(gradients[b11 + bz1], rx1, ry1, rz1);
    b = Lerp(sx, u, v);
    const float d = Lerp(sy, a, b);

    return Lerp(sz, c, d);
}

float PerlinNoise::Fractal3(float x, float y, float z, float alpha, int n) const {
    float sum = 0.0f;
    float weight = 1.0f;
    const float fall = 1.0f / alpha;
    for (int i = 0; i < n - 1; ++i) {
        sum += Noise3(x, y, z) * weight;
        weight *= fall;
        x *= 2.0f;
        y *= 2.0f;
        z *= 2.0f;
    }
    return sum;
}

namespace {

// The shared tables must come from the unseeded stream, so the object is a namespace-scope
// global built during static initialisation, not a function-local static (that would be
// built on first use, after the scene has seeded the stream). init_priority puts it ahead
// of every ordinary global of other files, so no other initialiser can draw first or see
// it half-built. The accessor lives in this file: whoever uses the shared noise links this
// object file and with it the initialiser.
__attribute__((init_priority(1000))) const PerlinNoise sharedNoise;

}  // namespace

const PerlinNoise& SharedNoise() { return sharedNoise; }
