#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// One rectangle of a window outline; right and bottom are exclusive.
struct RegionRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const RegionRect&) const = default;
};

// A window outline stored in the platform's region-data layout: a 32-byte header
// (header size, type 1, rectangle count, list size, bounding rectangle) followed by
// the rectangles, all little-endian. The bytes come from a resource we do not trust,
// so every length and count is checked before a rectangle is read.
class RegionData {
public:
    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kRectSize = 16;
    // Coordinates beyond this cannot be a dialog outline and would overflow once scaled.
    static constexpr int32_t kCoordinateLimit = 1 << 20;

    // Nothing when the data is malformed or holds no rectangle at all (an empty
    // outline would make the window vanish).
    static std::optional<RegionData> Parse(const uint8_t* data, size_t size);

    const std::vector<RegionRect>& Rects() const { return rects_; }
    const RegionRect& Bounds() const { return bounds_; }

    // The rectangles under a pure scale transform, corners rounded to the nearest
    // pixel; rectangles that collapse to nothing are dropped.
    std::vector<RegionRect> Scaled(float horizontal, float vertical) const;

private:
    RegionRect bounds_;
    std::vector<RegionRect> rects_;
};
