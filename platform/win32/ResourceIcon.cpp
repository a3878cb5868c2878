#include "platform/win32/ResourceIcon.h"

#include <cstring>
#include <vector>

HICON IconFromBitmapResource(const sys::BitmapResource* bitmap, bool cursor) {
    if (!bitmap || bitmap->bitsPerPixel != 32 || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->width > 256 || bitmap->height > 256)
        return nullptr;
    const int width = bitmap->width;
    const int height = bitmap->height;
    if (bitmap->size < 40 + static_cast<size_t>(bitmap->RowStride()) * height) return nullptr;

    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = width;
    header.bV5Height = height;  // bottom row first, as stored
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour || !bits) {
        if (colour) DeleteObject(colour);
        return nullptr;
    }
    // Windows takes a bitmap whose alpha is zero everywhere as one without alpha and falls
    // back on the mask: the mask says "transparent" wherever alpha does, and the colour
    // there is black so nothing is inverted.
    const int maskStride = ((width + 15) / 16) * 2;
    std::vector<uint8_t> mask(static_cast<size_t>(maskStride) * height, 0);
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bitmap->Pixels() + static_cast<size_t>(y) * bitmap->RowStride();
        // The mask is a device-dependent bitmap: top row first.
        uint8_t* maskRow = mask.data() + static_cast<size_t>(height - 1 - y) * maskStride;
        for (int x = 0; x < width; ++x, row += 4, out += 4) {
            if (row[3] < 128) {
                maskRow[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                if (row[3] == 0) {
                    std::memset(out, 0, 4);
                    continue;
                }
            }
            std::memcpy(out, row, 4);
        }
    }
    HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, mask.data());
    ICONINFO info{};
    info.fIcon = cursor ? FALSE : TRUE;
    info.xHotspot = 0;
    info.yHotspot = 0;
    info.hbmMask = maskBitmap;
    info.hbmColor = colour;
    HICON icon = maskBitmap ? CreateIconIndirect(&info) : nullptr;
    if (maskBitmap) DeleteObject(maskBitmap);
    DeleteObject(colour);
    return icon;
}
