/*
 * Turns bitmap resources into QImages. LoadBitmapImage finds the resource by id and
 * ImageFromBitmap checks its sizes before copying pixels; a failure in either gives a null image,
 * which callers test with isNull.
 */
#include "config/qt/BitmapImage.h"

QImage ImageFromBitmap(const sys::BitmapResource& bitmap) {
    const int w = bitmap.width;
    const int h = bitmap.height;
    const int bpp = bitmap.bitsPerPixel;
    if (!bitmap.data || w <= 0 || h <= 0 || (bpp != 24 && bpp != 32)) return {};
    if (w > 16384 || h > 16384) return {};
    const size_t stride = static_cast<size_t>(bitmap.RowStride());
    // Dividing by the stride avoids an overflowing product of stride and height, and testing for
    // 40 first keeps the subtraction from wrapping.
    if (bitmap.size < 40 || (bitmap.size - 40) / stride < static_cast<size_t>(h)) return {};

    QImage image(w, h, bpp == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return {};
    const uint8_t* pixels = bitmap.Pixels();
    const int step = bpp / 8;
    for (int y = 0; y < h; ++y) {
        // Flips the bottom-up rows: with h = 3, y = 0 reads stored row 2.
        const uint8_t* src = pixels + stride * static_cast<size_t>(h - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x, src += step)
            dst[x] = qRgba(src[2], src[1], src[0], step == 4 ? src[3] : 255);
    }
    return image;
}

QImage LoadBitmapImage(int id) {
    const sys::BitmapResource* bitmap = sys::GetResources().FindBitmap(id);
    return bitmap ? ImageFromBitmap(*bitmap) : QImage();
}
