// The window icon and the full-screen cursor.
#include <algorithm>
#include <cmath>

#include "resources/ResourceIds.h"
#include "tools/artwork/Ball.h"
#include "tools/artwork/Pictures.h"

namespace art {

void DrawIcon(int size, Canvas& icon, Mask& alpha) {
    // Drawn on a 32-unit square, whatever the size in pixels.
    const float scale = size / 32.0f;
    icon = Canvas(size, size);
    alpha = Mask(size, size);
    // A red ball with a spark flashing at its upper right.
    const float bx = 14.5f * scale, by = 17.5f * scale, br = 12.5f * scale;
    BallLook look;
    look.surface = [](const Vec&) { return Hex(0xe8170f); };
    DrawBall(icon, bx, by, br, look);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    a += std::hypot(x + (i + 0.5f) / 4 - bx, y + (j + 0.5f) / 4 - by) < br ? 1 : 0;
            alpha.At(x, y) = a / 16;
            // The ball was drawn over black: undo the dark fringe at the edge.
            if (a > 0) icon.At(x, y) = icon.At(x, y) * (16 / a);
        }
    // The spark's rays are thinner than a pixel of the small sizes: those sample it more
    // often, or the rays would vanish between pixel centres.
    const int n = scale < 1 ? 3 : 1;
    constexpr float sx = 24.5f, sy = 7.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float spark = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const float ux = (x + (i + 0.5f) / n) / scale;
                    const float uy = (y + (j + 0.5f) / n) / scale;
                    const float dx = std::fabs(ux - sx), dy = std::fabs(uy - sy);
                    const float d = std::hypot(dx, dy);
                    float t = std::exp(-d * d / 3.0f);
                    t += std::exp(-dx * dx / 0.5f) * Clamp01(1 - dy / 8) +
                         std::exp(-dy * dy / 0.5f) * Clamp01(1 - dx / 8);
                    spark += Clamp01(t);
                }
            spark /= static_cast<float>(n * n);
            if (spark <= 0.01f) continue;
            icon.At(x, y) = Lerp(icon.At(x, y), Hex(0xfffbe0), spark);
            alpha.At(x, y) = std::max(alpha.At(x, y), spark);
        }
}

void MakeIcons(ResourceSink& sink) {
    constexpr int kSize = 32;
    Canvas icon;
    Mask alpha;
    DrawIcon(kSize, icon, alpha);
    sink.AddIcon(res::kIcon, icon, alpha);

    // Fully transparent: the saver hides the pointer with it.
    sink.AddCursor(res::kCursor, Canvas(kSize, kSize), Mask(kSize, kSize));
}

}  // namespace art
