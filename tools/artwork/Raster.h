#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// A tiny float raster library: pictures are composed in linear 0..1 floats and
// quantised once at the end, so layering never loses precision.
namespace art {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(float s, Rgb a) { return a * s; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Lerp(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smoothstep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
inline Rgb Grey(float v) { return {v, v, v}; }
inline Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}
// Desaturates towards grey by amount 0..1.
inline Rgb Desaturate(Rgb c, float amount) { return Lerp(c, Grey(Luma(c)), amount); }

// Single-channel coverage or height field.
class Mask {
public:
    Mask() = default;
    Mask(int w, int h, float v = 0) : w_(w), h_(h), a_(static_cast<size_t>(w) * h, v) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    float& At(int x, int y) { return a_[static_cast<size_t>(y) * w_ + x]; }
    float At(int x, int y) const { return a_[static_cast<size_t>(y) * w_ + x]; }
    // Zero outside.
    float Get(int x, int y) const {
        return (x < 0 || y < 0 || x >= w_ || y >= h_) ? 0.0f : At(x, y);
    }
    std::vector<float>& Data() { return a_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<float> a_;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Rgb fill = {}) : w_(w), h_(h), p_(static_cast<size_t>(w) * h, fill) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgb& At(int x, int y) { return p_[static_cast<size_t>(y) * w_ + x]; }
    const Rgb& At(int x, int y) const { return p_[static_cast<size_t>(y) * w_ + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    // Clamped to the edge.
    Rgb Get(int x, int y) const { return At(std::clamp(x, 0, w_ - 1), std::clamp(y, 0, h_ - 1)); }
    void Blend(int x, int y, Rgb c, float a) {
        if (Inside(x, y) && a > 0) At(x, y) = Lerp(At(x, y), c, std::min(a, 1.0f));
    }
    void Add(int x, int y, Rgb c) {
        if (Inside(x, y)) At(x, y) = At(x, y) + c;
    }
    // Copy of the w × h block at (x, y); pixels outside are black.
    Canvas Crop(int x, int y, int w, int h) const;
    void Paste(const Canvas& src, int x, int y);
    // Paints c through the mask placed at (x, y).
    void BlendMask(const Mask& m, int x, int y, Rgb c, float opacity = 1);
    void AddMask(const Mask& m, int x, int y, Rgb c);

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgb> p_;
};

// Antialiased coverage of a signed-distance shape (negative inside), one pixel soft.
inline float Coverage(float sd) { return Clamp01(0.5f - sd); }

// Fills every pixel of the box [x0, x1) × [y0, y1) through a signed-distance function of
// the pixel centre.
void FillSdf(Canvas& c, int x0, int y0, int x1, int y1,
             const std::function<float(float, float)>& sd, Rgb colour, float opacity = 1);
void FillSdf(Mask& m, const std::function<float(float, float)>& sd, float value = 1);

float SdCircle(float px, float py, float cx, float cy, float r);
float SdEllipse(float px, float py, float cx, float cy, float rx, float ry);
float SdSegment(float px, float py, float ax, float ay, float bx, float by, float r);
float SdRoundBox(float px, float py, float cx, float cy, float hw, float hh, float r);
// Polygon given as x0, y0, x1, y1, ...
float SdPolygon(float px, float py, const std::vector<float>& xy);

// Separable box blur repeated three times (close to a Gaussian of the given radius).
void Blur(Mask& m, int radius);
void Blur(Canvas& c, int radius);

// Height field → lit shade (−1..1 around 0) for a light from the upper left.
Mask Emboss(const Mask& height, float strength);

// 8-bit RGB, top row first.
std::vector<uint8_t> ToBytes(const Canvas& c);
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace art
