/*
 * Decodes a window outline from raw region bytes and scales it to another size. Parse checks the
 * header and the list length first, then reads each rectangle and tests its coordinates, so it
 * returns a region only with at least one accepted rectangle. Scaled leaves the kept list alone
 * and returns a new one, which can be empty.
 */
#include "config/RegionData.h"

#include <cmath>

namespace {

// Assembled byte by byte, so neither the pointer's alignment nor the host's byte order matters: 20
// 00 00 00 gives 32.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

RegionRect ReadRect(const uint8_t* p) {
    return {ReadI32(p), ReadI32(p + 4), ReadI32(p + 8), ReadI32(p + 12)};
}

bool Plausible(const RegionRect& r) {
    auto inRange = [](int32_t v) {
        return v >= -RegionData::kCoordinateLimit && v <= RegionData::kCoordinateLimit;
    };
    return inRange(r.left) && inRange(r.top) && inRange(r.right) && inRange(r.bottom) &&
           r.left <= r.right && r.top <= r.bottom;
}

int32_t ScaleCoordinate(int32_t v, float scale) {
    const double scaled = std::round(double(v) * double(scale));
    const double limit = double(RegionData::kCoordinateLimit) * 64.0;
    // Clamped to 64 times the coordinate limit, 67108864, because casting a double outside the
    // range of int32_t is undefined. The comparison is negated so that a NaN ends here too.
    if (!(scaled > -limit)) return static_cast<int32_t>(-limit);
    if (!(scaled < limit)) return static_cast<int32_t>(limit);
    return static_cast<int32_t>(scaled);
}

}  // namespace

std::optional<RegionData> RegionData::Parse(const uint8_t* data, size_t size) {
    if (!data || size < kHeaderSize) return std::nullopt;
    const uint32_t headerSize = ReadU32(data);
    const uint32_t type = ReadU32(data + 4);
    const uint32_t count = ReadU32(data + 8);
    const uint32_t listSize = ReadU32(data + 12);
    if (headerSize != kHeaderSize || type != 1 || count == 0) return std::nullopt;
    // In 64 bits so a huge count cannot wrap the products.
    const uint64_t listBytes = uint64_t(count) * kRectSize;
    if (listSize != listBytes) return std::nullopt;
    // size is at least kHeaderSize by now, so the subtraction cannot wrap.
    if (listBytes > size - kHeaderSize) return std::nullopt;

    RegionData region;
    region.bounds_ = ReadRect(data + 16);
    region.rects_.reserve(count);
    const uint8_t* p = data + kHeaderSize;
    for (uint32_t i = 0; i < count; ++i, p += kRectSize) {
        const RegionRect r = ReadRect(p);
        if (!Plausible(r)) return std::nullopt;
        region.rects_.push_back(r);
    }
    return region;
}

std::vector<RegionRect> RegionData::Scaled(float horizontal, float vertical) const {
    std::vector<RegionRect> out;
    out.reserve(rects_.size());
    for (const RegionRect& r : rects_) {
        const RegionRect s{ScaleCoordinate(r.left, horizontal), ScaleCoordinate(r.top, vertical),
                           ScaleCoordinate(r.right, horizontal),
                           ScaleCoordinate(r.bottom, vertical)};
        // Edges 10 and 11 scaled by 0.25 both round to 3, which leaves no width.
        if (s.right > s.left && s.bottom > s.top) out.push_back(s);
    }
    return out;
}
