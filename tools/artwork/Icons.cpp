// The window icon and the full-screen cursor.
#include <cmath>

#include "resources/ResourceIds.h"
#include "tools/artwork/Ball.h"
#include "tools/artwork/Pictures.h"

namespace art {

void MakeIcons(ResourceSink& sink) {
    constexpr int kSize = 32;
    // A red ball with a spark flashing at its upper right.
    Canvas icon(kSize, kSize);
    Mask alpha(kSize, kSize);
    constexpr float bx = 14.5f, by = 17.5f, br = 12.5f;
    BallLook look;
    look.surface = [](const Vec&) { return Hex(0xe8170f); };
    DrawBall(icon, bx, by, br, look);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float a = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    a += std::hypot(x + (i + 0.5f) / 4 - bx, y + (j + 0.5f) / 4 - by) < br ? 1 : 0;
            alpha.At(x, y) = a / 16;
            // The ball was drawn over black: undo the dark fringe at the edge.
            if (a > 0) icon.At(x, y) = icon.At(x, y) * (16 / a);
        }
    constexpr float sx = 24.5f, sy = 7.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = std::fabs(x + 0.5f - sx), dy = std::fabs(y + 0.5f - sy);
            const float d = std::hypot(dx, dy);
            float s = std::exp(-d * d / 3.0f);
            s += std::exp(-dx * dx / 0.5f) * Clamp01(1 - dy / 8) +
                 std::exp(-dy * dy / 0.5f) * Clamp01(1 - dx / 8);
            s = Clamp01(s);
            if (s <= 0.01f) continue;
            icon.At(x, y) = Lerp(icon.At(x, y), Hex(0xfffbe0), s);
            alpha.At(x, y) = std::max(alpha.At(x, y), s);
        }
    sink.AddIcon(res::kIcon, icon, alpha);

    // Fully transparent: the saver hides the pointer with it.
    sink.AddCursor(res::kCursor, Canvas(kSize, kSize), Mask(kSize, kSize));
}

}  // namespace art
