/*
 * Copies blocks and lays masks pixel by pixel. Positions may lie partly or wholly off the canvas,
 * since a bounds test guards each access to it, here or in Blend and Add.
 */
#include "tools/artwork/Canvas.h"

namespace art {

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (Inside(x + i, y + j)) out.At(i, j) = At(x + i, y + j);
    return out;
}

void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            if (Inside(x + i, y + j)) At(x + i, y + j) = src.At(i, j);
}

// Blend skips weights of zero or less and caps them at 1.
void Canvas::BlendMask(const Mask& m, int x, int y, Rgb c, float opacity) {
    for (int j = 0; j < m.Height(); ++j)
        for (int i = 0; i < m.Width(); ++i) Blend(x + i, y + j, c, m.At(i, j) * opacity);
}

void Canvas::AddMask(const Mask& m, int x, int y, Rgb c) {
    for (int j = 0; j < m.Height(); ++j)
        for (int i = 0; i < m.Width(); ++i)
            if (m.At(i, j) > 0) Add(x + i, y + j, c * m.At(i, j));
}

}  // namespace art
