/*
 * Reads the frame with a single glReadPixels and flips it in place, swapping rows from both ends
 * inward, so no second buffer is needed.
 */
#include "render/FrameReadback.h"

#include <algorithm>

#include "render/GLHeaders.h"

void ReadFrameRgba(int width, int height, std::vector<uint8_t>& rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    if (rgba.empty()) return;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The buffer holds exactly width * 4 bytes per row, so pack settings left by other code could
    // misplace rows or overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPopClientAttrib();
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + top * row, rgba.begin() + (top + 1) * row,
                         rgba.begin() + bottom * row);
}
