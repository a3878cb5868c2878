/*
 * Stores a grid of floats row by row in one vector; At indexes it unchecked, while Get checks
 * first.
 */
#pragma once

#include <cstddef>
#include <vector>

namespace art {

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
    // Callers may change values but not the length, which must stay w_ * h_ for At to index
    // correctly.
    std::vector<float>& Data() { return a_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<float> a_;
};

}  // namespace art
