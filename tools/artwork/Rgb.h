/*
 * Provides the colour type and the small blending helpers the drawing code is built on, passed by
 * value and without shared state.
 */
#pragma once

#include <cstdint>

// Linear colour, 0..1 per channel, and the arithmetic pictures are composed with.
namespace art {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(float s, Rgb a) { return a * s; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
// t is not clamped, so values outside 0..1 extrapolate.
inline Rgb Lerp(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Needs e0 != e1. From 0 to 10, x = 2.5 gives t = 0.25 and about 0.156; swapped edges give a
// falling ramp.
inline float Smoothstep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
inline Rgb Grey(float v) { return {v, v, v}; }
// Reads 0xRRGGBB without gamma conversion: 0xFF8000 becomes 1, 0.502, 0.
inline Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}
// Desaturates towards grey by amount 0..1.
inline Rgb Desaturate(Rgb c, float amount) { return Lerp(c, Grey(Luma(c)), amount); }

}  // namespace art
