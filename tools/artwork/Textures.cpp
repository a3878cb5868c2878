// The scene's bitmap textures. Black is invisible wherever the scene adds a texture
// (flares, glows, glints), so those fade to pure black well inside their borders.
#include <cmath>

#include "resources/ResourceIds.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

// Soft tone curve: bright sums saturate smoothly instead of clipping flat.
float Tone(float v) { return 1 - std::exp(-v * 1.6f); }

// 0 at the centre, 1 at the middle of each side and about 1.41 in the corners, so anything that
// ends at 1 leaves the corners black.
float RadialDistance(int x, int y, int size) {
    const float c = size / 2.0f;
    return std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
}

Canvas Flare() {
    constexpr int kSize = 128;
    Canvas c(kSize, kSize);
    Rng rng(132);
    // length is a share of the half width, 64 pixels; width is in pixels and angle in radians.
    struct Ray {
        float angle, length, strength, width;
    };
    std::vector<Ray> rays;
    for (int k = 0; k < 4; ++k) rays.push_back({k * kPi / 2, 1.0f, 0.95f, 1.1f});
    for (int k = 0; k < 4; ++k) rays.push_back({kPi / 4 + k * kPi / 2, 0.62f, 0.5f, 0.9f});
    // The braces fix the order of the random draws, angle, length, strength, so with the fixed
    // seed the rays come out the same on every run.
    for (int k = 0; k < 14; ++k)
        rays.push_back(
            {rng.Range(0, 2 * kPi), rng.Range(0.25f, 0.6f), rng.Range(0.12f, 0.3f), 0.6f});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - 64, dy = y + 0.5f - 64;
            const float d = std::hypot(dx, dy), r = d / 64;
            const float angle = std::atan2(dy, dx);
            // Core, halo and haze: the two bell curves have fallen to 1/e of their peaks at 3.5
            // and 10.9 pixels from the centre, the last term at 19.2.
            float v = 1.6f * std::exp(-(r * r) / (0.055f * 0.055f)) +
                      0.55f * std::exp(-(r * r) / (0.17f * 0.17f)) + 0.14f * std::exp(-r / 0.3f);
            for (const Ray& ray : rays) {
                // Splits the pixel's offset into a part along the ray and a part across it. A
                // negative part along lies behind the centre, so each ray points one way only; a
                // ray of length 0.62 ends at 39.7 pixels.
                const float along = d * std::cos(angle - ray.angle);
                if (along <= 0) continue;
                const float across = std::fabs(d * std::sin(angle - ray.angle));
                const float rr = along / 64 / ray.length;
                if (rr >= 1) continue;
                // Rays thin out and fade towards their tips.
                const float w = ray.width * (1.3f - rr);
                v += ray.strength * std::exp(-(across * across) / (w * w)) * std::pow(1 - rr, 1.7f);
            }
            // Applied to the sum before the tone curve, so the haze and the full-length rays are
            // zero from 0.98 of the half width, 62.7 pixels, outwards.
            v *= 1 - Smoothstep(0.8f, 0.98f, r);
            const float t = Tone(v);
            c.At(x, y) = {t, t, std::min(1.0f, t * 1.02f)};
        }
    return c;
}

Canvas Glow() {
    constexpr int kSize = 64;
    Canvas c(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Dividing by 0.97 brings the end of the glow in to 31 of the 32 pixels; from there on
            // the value is exactly 0.
            const float r = RadialDistance(x, y, kSize) / 0.97f;
            const float v = r >= 1 ? 0 : std::pow(1 - Smoothstep(0.0f, 1.0f, r), 1.3f);
            c.At(x, y) = Grey(v);
        }
    return c;
}

Canvas StoneSlab() {
    constexpr int kSize = 256;
    Canvas c(kSize, kSize);
    Noise tone(165), grain(1651), crack(1652), crack2(1653), warp(1654);
    Rng rng(16500);
    const Rgb light = Hex(0x8d9784), dark = Hex(0x5b6655), moss = Hex(0x5f7047);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            // Each noise is asked to repeat after as many units as the texture spans, such as
            // period 4 for u * 4, so opposite edges match when the slab is tiled. Change a scale
            // and its period together.
            const float t = tone.Fbm(u * 4, v * 4, 5, 4, 4);
            const float g = grain.Fbm(u * 32, v * 32, 3, 32, 32);
            const float m = tone.Fbm(u * 3 + 7.3f, v * 3 + 1.7f, 4, 3, 3);
            Rgb col = Lerp(dark, light, Clamp01(0.5f + t * 0.9f));
            col = Lerp(col, moss, Clamp01(m * 1.5f) * 0.5f);
            col = col * (1 + g * 0.18f);
            // Cracks: zero crossings of a warped low-frequency noise, kept only where a
            // second noise lets them through, so they start and stop like fractures.
            // Dividing by the slope turns the noise value into a distance in pixels.
            auto field = [&](float fu, float fv, float scale, float shift, int period) {
                const float wu = fu * scale + 0.18f * warp.Fbm(fu * 8, fv * 8, 3, 8, 8) + shift;
                const float wv =
                    fv * scale + 0.18f * warp.Fbm(fu * 8 + 5, fv * 8 + 5, 3, 8, 8) + shift;
                return crack.Fbm(wu, wv, 5, period, period);
            };
            auto distance = [&](float scale, float shift, int period) {
                // One pixel of the texture. The central differences span two, hence the halving,
                // and give the change per pixel: a value of 0.02 on a slope of 0.01 means 2
                // pixels. The floor of 1e-4 keeps flat spots from dividing by zero.
                const float e = 1.0f / kSize;
                const float n = field(u, v, scale, shift, period);
                const float gx = (field(u + e, v, scale, shift, period) -
                                  field(u - e, v, scale, shift, period)) /
                                 2;
                const float gy = (field(u, v + e, scale, shift, period) -
                                  field(u, v - e, scale, shift, period)) /
                                 2;
                return std::fabs(n) / std::max(std::hypot(gx, gy), 1e-4f);
            };
            const float d1 = distance(3, 0, 3);
            const float gate1 = Smoothstep(-0.1f, 0.15f, crack2.Fbm(u * 2, v * 2, 2, 2, 2));
            const float w1 = 0.7f + 0.6f * Clamp01(grain.At(u * 8, v * 8, 8, 8) + 0.5f);
            // With w1 = 1 the crack is solid up to 0.5 pixels from its line and gone at 1.5, while
            // the rim fades between 1 and 4. w1 itself varies from 0.7 to 1.3, so the width is
            // uneven.
            const float c1 = (1 - Smoothstep(w1 * 0.5f, w1 + 0.5f, d1)) * gate1;
            const float rim1 = (1 - Smoothstep(w1, w1 + 3, d1)) * gate1;
            const float d2 = distance(5, 17.5f, 5);
            const float gate2 = Smoothstep(0.05f, 0.3f, tone.Fbm(u * 3 + 11, v * 3 + 4, 2, 3, 3));
            const float c2 = (1 - Smoothstep(0.2f, 0.8f, d2)) * gate2 * 0.75f;
            col = col * (1 - 0.22f * rim1);
            col = Lerp(col, Hex(0x161b13), std::max(c1, c2));
            c.At(x, y) = col;
        }
    // Pits and flecks of the stone.
    for (int k = 0; k < 900; ++k) {
        // Each fleck scales one pixel by 0.82 to 1.12; a pixel drawn twice is scaled twice.
        const int x = rng.Int(0, kSize - 1), y = rng.Int(0, kSize - 1);
        const float s = rng.Range(-0.18f, 0.12f);
        c.At(x, y) = c.At(x, y) * (1 + s);
    }
    return c;
}

Canvas DarkOlive() {
    constexpr int kSize = 256;
    Canvas c(kSize, kSize);
    Noise streak(167), grain(1671);
    const Rgb deep = Hex(0x0d0f05), olive = Hex(0x3a3d14), pale = Hex(0x4b4c22);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            // Stretched noise: long streaks along x.
            const float s = streak.Fbm(u * 2, v * 28, 5, 2, 28);
            const float s2 = streak.Fbm(u * 5 + 3, v * 64 + 9, 3, 5, 64);
            const float g = grain.Fbm(u * 48, v * 48, 2, 48, 48);
            Rgb col = Lerp(deep, olive, Clamp01(0.35f + s * 0.9f));
            // Because of the 0.25 subtracted, pale shows only where the finer streaks exceed about
            // 0.18.
            col = Lerp(col, pale, Clamp01(s2 * 1.4f - 0.25f) * 0.5f);
            c.At(x, y) = col * (1 + g * 0.15f);
        }
    return c;
}

// Columns run once around the ball, so the waves repeat a whole number of times.
Canvas LuxoBand() {
    constexpr int kSize = 64;
    Canvas c(kSize, kSize);
    const Rgb gold = Hex(0xf6c21c), goldDeep = Hex(0xe3a10f), blue = Hex(0x1d49b8),
              red = Hex(0xd4261b);
    constexpr int kSs = 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Averages 16 samples per pixel, because the colour stripes have hard edges that would
            // otherwise look jagged.
            Rgb sum{};
            for (int j = 0; j < kSs; ++j)
                for (int i = 0; i < kSs; ++i) {
                    const float px = x + (i + 0.5f) / kSs, py = y + (j + 0.5f) / kSs;
                    const float wave = 2.6f * std::sin(2 * kPi * 4 * px / kSize);
                    Rgb col = Lerp(gold, goldDeep, std::fabs(py - 32) / 32);
                    if (std::fabs(py - 32) < 6) col = blue;
                    // Both red borders shift by the same wave, so the stretch between them keeps
                    // its height of 44. Red is tested last and wins, though with a swing of 2.6 it
                    // never touches the blue, which spans 26 to 38.
                    if (py < 10 + wave || py > kSize - 10 + wave) col = red;
                    sum = sum + col;
                }
            c.At(x, y) = sum * (1.0f / (kSs * kSs));
        }
    return c;
}

Canvas Glint() {
    constexpr int kSize = 64;
    Canvas c(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            const float d = std::hypot(dx, dy), r = d / 32;
            float v = 1.5f * std::exp(-(d * d) / 4.0f) + 0.35f * std::exp(-(d * d) / 40.0f);
            // Four points along the axes, tapering to nothing before the border.
            const float axes[2][2] = {{std::fabs(dy), std::fabs(dx)},
                                      {std::fabs(dx), std::fabs(dy)}};
            for (const auto& a : axes) {
                // Absolute offsets fold opposite arms together, so two passes draw four points.
                // Each ends at 0.8 of the half width, 25.6 pixels, and its width shrinks from 1.55
                // to 0.25 on the way.
                const float across = a[0], along = a[1] / 32 / 0.8f;
                if (along >= 1) continue;
                const float w = 1.3f * (1 - along) + 0.25f;
                v += 0.9f * std::exp(-(across * across) / (w * w)) * std::pow(1 - along, 2.0f);
            }
            v *= 1 - Smoothstep(0.85f, 0.98f, r);
            c.At(x, y) = Grey(Tone(v));
        }
    return c;
}

// The logo and its mask share one geometry so the mask always matches.
void Logo(Fonts& fonts, Canvas& logo, Canvas& mask) {
    constexpr int kSize = 256;
    // Sideways the ellipse and its glow reach 114 + 11 = 125 of the 128 pixels available, so the
    // glow ends before the border.
    constexpr float kCx = 128, kCy = 128, kRx = 114, kRy = 80, kGlow = 11;
    logo = Canvas(kSize, kSize);
    mask = Canvas(kSize, kSize);

    const std::string name = "Quorvane", version = "v2.1";
    // Shrinks the name until it fits 196 pixels, within the ellipse's 228.
    int size = 52;
    while (fonts.serifBoldItalic.Measure(name, size).width > 196) --size;
    const Mask letters = fonts.serifBoldItalic.Render(name, size, 4);
    const Mask small = fonts.serifBold.Render(version, 20, 4);
    Mask text(kSize, kSize);
    const int nameBase = 134, lx = static_cast<int>(kCx) - letters.Width() / 2;
    // The Baseline calls repeat the size and padding given to Render, which puts the baselines at
    // rows 134 and 162.
    const int ly = nameBase - fonts.serifBoldItalic.Baseline(name, size, 4);
    const int sx = static_cast<int>(kCx) - small.Width() / 2;
    const int sy = nameBase + 28 - fonts.serifBold.Baseline(version, 20, 4);
    for (int y = 0; y < letters.Height(); ++y)
        for (int x = 0; x < letters.Width(); ++x)
            if (lx + x >= 0 && lx + x < kSize && ly + y >= 0 && ly + y < kSize)
                text.At(lx + x, ly + y) = letters.At(x, y);
    // The maximum is needed because this mask's blank padding could cover parts of the name
    // already set.
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            if (sx + x >= 0 && sx + x < kSize && sy + y >= 0 && sy + y < kSize)
                text.At(sx + x, sy + y) = std::max(text.At(sx + x, sy + y), small.At(x, y));
    Mask shadow = text;
    Blur(shadow, 2);

    const Rgb goldCentre = Hex(0xffe58a), goldRim = Hex(0xd99a12), ink = Hex(0x0c1f6e);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float sd = SdEllipse(px, py, kCx, kCy, kRx, kRy);
            const float inside = Coverage(sd);
            // The glow: white near the rim, fading out over kGlow pixels outside.
            const float outer = sd > 0 ? std::pow(1 - Smoothstep(0.0f, kGlow, sd), 2.0f) : 1.0f;
            // The white is full at the rim and down to 0.37 five pixels further in.
            const float rimGlow = sd < 0 ? std::exp(sd / 5.0f) : 0.0f;
            const float e = std::hypot((px - kCx) / kRx, (py - kCy + 30) / kRy);
            Rgb gold = Lerp(goldCentre, goldRim, Clamp01(e * 0.8f));
            // A soft sheen across the upper half.
            gold = gold + Grey(0.18f * std::exp(-std::pow((py - kCy + 42) / 16, 2.0f)) *
                               Clamp01(1 - std::fabs(px - kCx) / kRx));
            gold = gold *
                   (1 - 0.35f * shadow.At(std::min(x + 2, kSize - 1), std::min(y + 2, kSize - 1)));
            Rgb col = Lerp(gold, Grey(1), rimGlow * 0.85f);
            col = Lerp(col, ink, text.At(x, y));
            const Rgb out = Grey(1) * outer;
            logo.At(x, y) = Lerp(out, col, inside);
            // Outside, the mask follows the glow; inside it is 1 except for the letters, which
            // fall to 0.12. Coverage blends the two over the rim just as in the logo.
            const float m = Lerp(outer, 1 - 0.88f * text.At(x, y), inside);
            mask.At(x, y) = Grey(m);
        }
}

}  // namespace

// Every picture is stored in lib first and then read back from it for the sink, so a new texture
// needs an entry in both places.
void MakeTextures(ResourceSink& sink, Library& lib, Fonts& fonts) {
    lib[res::kFlare] = Flare();
    lib[res::kGlow] = Glow();
    lib[res::kFloorTop] = StoneSlab();
    lib[res::kFloorSide] = DarkOlive();
    lib[res::kLuxo] = LuxoBand();
    lib[res::kSpark] = Glint();
    Logo(fonts, lib[res::kLogo], lib[res::kLogoMask]);
    for (int id : {res::kFlare, res::kGlow, res::kFloorTop, res::kFloorSide, res::kLuxo,
                   res::kSpark, res::kLogoMask, res::kLogo})
        sink.AddBitmap(id, lib[id]);
}

}  // namespace art
