#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "tools/artwork/Mask.h"
#include "tools/artwork/Rgb.h"

namespace art {

// A picture in linear colour.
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

}  // namespace art
