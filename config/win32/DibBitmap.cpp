/*
 * Checks a bitmap resource's format and size, then has GDI make a bitmap from its pixels in the
 * screen's format.
 */
#include "config/win32/DibBitmap.h"

#include "system/Resources.h"

HBITMAP LoadDibBitmap(int id) {
    const sys::BitmapResource* bitmap = sys::GetResources().FindBitmap(id);
    if (!bitmap || !bitmap->data || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
    if (bitmap->bitsPerPixel != 24 && bitmap->bitsPerPixel != 32) return nullptr;
    // With both sides capped, 32-bit pixels need at most 16384 * 4 * 16384 = 1073741824 bytes,
    // which fits even a 32-bit size_t.
    if (bitmap->width > 16384 || bitmap->height > 16384) return nullptr;
    const size_t rows = static_cast<size_t>(bitmap->RowStride()) * size_t(bitmap->height);
    // The header size is tested first, because the unsigned subtraction would wrap for a smaller
    // resource.
    if (bitmap->size < sizeof(BITMAPINFOHEADER) || bitmap->size - sizeof(BITMAPINFOHEADER) < rows)
        return nullptr;

    // The stored header is the platform's own; only the fields we checked are trusted.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bitmap->width;
    info.bmiHeader.biHeight = bitmap->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitmap->bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HBITMAP result =
        CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, bitmap->Pixels(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return result;
}
