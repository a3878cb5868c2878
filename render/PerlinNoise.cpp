#include "render/PerlinNoise.h"

#include <atomic>
#include <cmath>

#include "common/Random.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORVANE_NOISE_AVX2 1
#else
#define QUORVANE_NOISE_AVX2 0
#endif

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

std::atomic<bool> vectorKernel{true};

#if QUORVANE_NOISE_AVX2

// Eight points at a time. Every step is the scalar code's operation, in its order and its
// precision, so each lane rounds exactly as Noise3 does. No FMA: a fused multiply-add
// rounds once where the scalar code rounds twice.
#define QUORVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

bool CpuHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

struct Axis8 {
    __m256i b0;
    __m256 r0, r1, s;
};

QUORVANE_AVX2 __m256 SCurve8(__m256 t) {
    const __m256 tt = _mm256_mul_ps(t, t);
    const __m256d three = _mm256_set1_pd(3.0);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d tLow = _mm256_cvtps_pd(_mm256_castps256_ps128(t));
    const __m256d tHigh = _mm256_cvtps_pd(_mm256_extractf128_ps(t, 1));
    const __m256d ttLow = _mm256_cvtps_pd(_mm256_castps256_ps128(tt));
    const __m256d ttHigh = _mm256_cvtps_pd(_mm256_extractf128_ps(tt, 1));
    const __m256d low = _mm256_mul_pd(ttLow, _mm256_sub_pd(three, _mm256_mul_pd(two, tLow)));
    const __m256d high = _mm256_mul_pd(ttHigh, _mm256_sub_pd(three, _mm256_mul_pd(two, tHigh)));
    return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

QUORVANE_AVX2 Axis8 Split8(__m256 v) {
    const __m256 t = _mm256_add_ps(v, _mm256_set1_ps(kOffset));
    // Truncation toward zero, as static_cast<int>.
    const __m256i whole = _mm256_cvttps_epi32(t);
    const __m256i mask = _mm256_set1_epi32(kMask);
    Axis8 a;
    a.b0 = _mm256_and_si256(whole, mask);
    a.r0 = _mm256_sub_ps(t, _mm256_cvtepi32_ps(whole));
    a.r1 = _mm256_sub_ps(a.r0, _mm256_set1_ps(1.0f));
    a.s = SCurve8(a.r0);
    return a;
}

QUORVANE_AVX2 __m256 Lerp8(__m256 t, __m256 a, __m256 b) {
    return _mm256_add_ps(a, _mm256_mul_ps(t, _mm256_sub_ps(b, a)));
}

// Gradient rows low and high in the two halves (each with a neighbour's float, unused).
// Rows stay at or below 511, so the load never leaves the table.
QUORVANE_AVX2 __m256 Rows2(const float* table, int low, int high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(table + 3 * low)),
                                _mm_loadu_ps(table + 3 * high), 1);
}

// The gradients at rows at[0..7], dotted with (a, b, c). Gathers are slow on many CPUs, so
// each lane's row is one 16-byte load and the eight rows are transposed.
QUORVANE_AVX2 __m256 Dot8(const float* table, const int* at, __m256 a, __m256 b, __m256 c) {
    const __m256 r0 = Rows2(table, at[0], at[4]);
    const __m256 r1 = Rows2(table, at[1], at[5]);
    const __m256 r2 = Rows2(table, at[2], at[6]);
    const __m256 r3 = Rows2(table, at[3], at[7]);
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1);
    const __m256 t1 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t3 = _mm256_unpackhi_ps(r2, r3);
    const __m256 g0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 g1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 g2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a, g0), _mm256_mul_ps(b, g1)),
                         _mm256_mul_ps(c, g2));
}

QUORVANE_AVX2 __m256 Noise8(const PerlinNoise& noise, __m256 x, __m256 y, __m256 z) {
    const Axis8 ax = Split8(x);
    const Axis8 ay = Split8(y);
    const Axis8 az = Split8(z);
    const int* p = noise.permutation;
    const float* g = &noise.gradients[0][0];

    // The table rows of the eight cell corners, lane by lane: scalar loads beat gathers.
    // Entry m + 1 of either table stands for entry (m + 1) & 255 (the second half repeats
    // the first), so the corners at b1 read the entry after the one at b0.
    alignas(32) int bx[8], by[8], bz[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bx), ax.b0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(by), ay.b0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(bz), az.b0);
    alignas(32) int corner[8][8];
    for (int k = 0; k < 8; ++k) {
        const int i = p[bx[k]] + by[k];
        const int j = p[bx[k] + 1] + by[k];
        const int b00 = p[i] + bz[k];
        const int b01 = p[i + 1] + bz[k];
        const int b10 = p[j] + bz[k];
        const int b11 = p[j + 1] + bz[k];
        corner[0][k] = b00;
        corner[1][k] = b10;
        corner[2][k] = b01;
        corner[3][k] = b11;
        corner[4][k] = b00 + 1;
        corner[5][k] = b10 + 1;
        corner[6][k] = b01 + 1;
        corner[7][k] = b11 + 1;
    }

    __m256 u = Dot8(g, corner[0], ax.r0, ay.r0, az.r0);
    __m256 v = Dot8(g, corner[1], ax.r1, ay.r0, az.r0);
    __m256 a = Lerp8(ax.s, u, v);
    u = Dot8(g, corner[2], ax.r0, ay.r1, az.r0);
    v = Dot8(g, corner[3], ax.r1, ay.r1, az.r0);
    __m256 b = Lerp8(ax.s, u, v);
    const __m256 c = Lerp8(ay.s, a, b);

    u = Dot8(g, corner[4], ax.r0, ay.r0, az.r1);
    v = Dot8(g, corner[5], ax.r1, ay.r0, az.r1);
    a = Lerp8(ax.s, u, v);
    u = Dot8(g, corner[6], ax.r0, ay.r1, az.r1);
    v = Dot8(g, corner[7], ax.r1, ay.r1, az.r1);
    b = Lerp8(ax.s, u, v);
    const __m256 d = Lerp8(ay.s, a, b);

    return Lerp8(az.s, c, d);
}

// count is a multiple of 8.
__attribute__((target("avx2"))) void Fractal3Avx2(const PerlinNoise& noise, const float* x,
                                                  const float* y, const float* z, int count,
                                                  float alpha, int n, float* out) {
    const float fall = 1.0f / alpha;
    const __m256 two = _mm256_set1_ps(2.0f);
    for (int k = 0; k < count; k += 8) {
        __m256 vx = _mm256_loadu_ps(x + k);
        __m256 vy = _mm256_loadu_ps(y + k);
        __m256 vz = _mm256_loadu_ps(z + k);
        __m256 sum = _mm256_setzero_ps();
        float weight = 1.0f;
        for (int i = 0; i < n - 1; ++i) {
            sum = _mm256_add_ps(sum,
                                _mm256_mul_ps(Noise8(noise, vx, vy, vz), _mm256_set1_ps(weight)));
            weight *= fall;
            vx = _mm256_mul_ps(vx, two);
            vy = _mm256_mul_ps(vy, two);
            vz = _mm256_mul_ps(vz, two);
        }
        _mm256_storeu_ps(out + k, sum);
    }
}

#undef QUORVANE_AVX2

#endif  // QUORVANE_NOISE_AVX2

}  // namespace

void PerlinNoise::Fractal3Batch(const float* x, const float* y, const float* z, int count,
                                float alpha, int n, float* out) const {
    int done = 0;
#if QUORVANE_NOISE_AVX2
    if (count >= 8 && NoiseVectorKernelActive()) {
        done = count - count % 8;
        Fractal3Avx2(*this, x, y, z, done, alpha, n, out);
    }
#endif
    // The tail, or every point where there is no vector kernel.
    for (int i = done; i < count; ++i) out[i] = Fractal3(x[i], y[i], z[i], alpha, n);
}

void SetNoiseVectorKernel(bool enabled) { vectorKernel.store(enabled); }

bool NoiseVectorKernelActive() {
#if QUORVANE_NOISE_AVX2
    return vectorKernel.load() && CpuHasAvx2();
#else
    return false;
#endif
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
