#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sys {

// A bitmap resource as stored: a 40-byte device-independent bitmap header followed
// by the pixel rows, bottom row first, blue-green-red, each row padded to 4 bytes.
struct BitmapResource {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;          // 24 for pictures; 32 (BGRA) for icons and cursors
    const uint8_t* data = nullptr;  // header first
    size_t size = 0;

    const uint8_t* Pixels() const { return data + 40; }
    // In 64 bits: the width of a damaged entry must not overflow the product.
    int64_t RowStride() const { return (int64_t{width} * bitsPerPixel / 8 + 3) & ~int64_t{3}; }
};

struct RawResource {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The program's resources, addressed by their fixed integer ids.
class Resources {
public:
    virtual ~Resources() = default;
    virtual const BitmapResource* FindBitmap(int id) const = 0;
    virtual const BitmapResource* FindIcon(int id) const = 0;
    virtual const BitmapResource* FindCursor(int id) const = 0;
    // Custom resource by type and name, e.g. ("RGN", "BACKGROUND"). Empty when absent.
    virtual RawResource FindCustom(const std::string& type, const std::string& name) const = 0;
};

// The compiled-in resources unless a test installed others.
const Resources& GetResources();
void SetResources(const Resources* resources);

}  // namespace sys
