// The configuration dialog's skin: a marble slab with an irregular rounded outline on
// black, lettered in orange beside every control. The outline decided here is also the
// window's region, so everything outside it stays pure black.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "resources/DialogLayout.h"
#include "resources/ResourceIds.h"
#include "tools/artwork/Ball.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"
#include "tools/artwork/SkinGeometry.h"

namespace art {

namespace {

constexpr int kW = layout::kSkinWidth, kH = layout::kSkinHeight;

// Blends two distances so their shapes flow together. Once a and b differ by k or more, h clamps
// to 0 or 1 and the result is the plain minimum; at a == b it is a - k/4, so k = 12 swells the
// joined outline by 3 pixels.
float SmoothMin(float a, float b, float k) {
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Lerp(b, a, h) - k * h * (1 - h);
}

// Rounded box with a different radius at each corner.
float SdSlab(float px, float py) {
    constexpr float x0 = 6, y0 = 5, x1 = 622, y1 = 475;
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Each quadrant takes its own radius, from 38 at the top left to 86 at the bottom right. The
    // corner arcs end long before the centre lines, where the half sizes are 308 and 235, so
    // changing the radius there leaves no step in the outline.
    const float r = px < cx ? (py < cy ? 38.0f : 58.0f) : (py < cy ? 64.0f : 86.0f);
    return SdRoundBox(px, py, cx, cy, (x1 - x0) / 2, (y1 - y0) / 2, r);
}

Canvas Marble(const Noise& n1, const Noise& n2) {
    Canvas c(kW, kH);
    const Rgb pale = Hex(0xcfcecb), mid = Hex(0x9c9d9f), cool = Hex(0x8f959e), vein = Hex(0x505257),
              white = Hex(0xf4f3ef);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float u = x / 170.0f, v = y / 170.0f;
            // Zero noise puts the base tone 55% of the way from mid to pale, and 0.375 or more
            // reaches pale itself.
            Rgb col = Lerp(mid, pale, Clamp01(0.55f + n1.Fbm(u, v, 6) * 1.2f));
            col = Lerp(col, cool, Clamp01(n2.Fbm(u * 0.6f + 3, v * 0.6f, 3) * 1.6f) * 0.7f);
            // Veins: ridges of domain-warped noise, so they branch and wander like the
            // real stone's; the dark ones fade in and out along their length.
            const float wx = u + 0.45f * n2.Fbm(u * 1.2f, v * 1.2f, 3);
            // The offsets 7 and 3 read another part of the same noise; without them both axes
            // would shift by the same amount and the warp would only slide along a diagonal.
            const float wy = v + 0.45f * n2.Fbm(u * 1.2f + 7, v * 1.2f + 3, 3);
            // The ridge peaks at 1 where the noise crosses zero, so veins follow its zero contour.
            // The 16th power narrows it: 0.95 becomes 0.44, 0.9 only 0.19.
            const float ridge = 1 - std::fabs(n1.Fbm(wx * 1.3f + 11, wy * 1.3f, 4));
            const float along = Smoothstep(-0.25f, 0.3f, n2.Fbm(u * 1.5f + 20, v * 1.5f, 2));
            const float veinMain = std::pow(ridge, 16.0f) * along;
            const float ridge2 = 1 - std::fabs(n2.Fbm(wx * 2.6f + 4, wy * 2.6f + 19, 3));
            const float veinWhite = std::pow(ridge2, 28.0f);
            col = col * (1 - 0.08f * Smoothstep(0.7f, 1.0f, ridge));
            col = Lerp(col, vein, veinMain * 0.55f);
            col = Lerp(col, white, veinWhite * 0.5f);
            // Fine grain.
            col = col * (1 + 0.05f * n1.At(x / 2.5f, y / 2.5f, 3.7f));
            c.At(x, y) = col;
        }
    return c;
}

struct Label {
    const char* text;
    int control;  // right-aligned beside this control; 0: placed at (x, y)
    int x, y;     // explicit baseline position for headers
    bool header;
};

}  // namespace

float SkinOutline(float px, float py) {
    // Built on the first call and kept. The fixed seed gives every caller the same edge; the added
    // wobble makes the result only roughly a distance in pixels.
    static const Noise wobble(18201);
    float sd = SdSlab(px, py) + 7.0f * wobble.Fbm(px / 90, py / 90, 3) +
               1.5f * wobble.At(px / 9, py / 9 + 40);
    // The round OK button stands out of the slab's right edge on a knob of its own.
    const SkinRound ok = RoundButton(1);
    sd = SmoothMin(sd, SdCircle(px, py, ok.cx, ok.cy, ok.r + 4.5f), 12);
    return sd;
}

// id must name a control in the layout, since the lookup's result is dereferenced at once. The
// shorter side sets the radius, so a 30 by 24 rectangle gives a circle of radius 12 centred in it.
SkinRound RoundButton(int id) {
    const layout::PixelRect r = layout::ToPixels(*layout::FindControl(id));
    return {r.x + r.w / 2.0f, r.y + r.h / 2.0f, std::min(r.w, r.h) / 2.0f};
}

// Builds the slab in passes that depend on each other: outline depth, a height field, shading from
// its slopes, then colour, ball shadows and lettering on top. inside is returned row by row, kW *
// kH entries, true within the outline.
void MakeSkin(ResourceSink& sink, Library& lib, Fonts& fonts, std::vector<bool>& inside) {
    const Noise n1(1821), n2(1822);
    Canvas marble = Marble(n1, n2);

    // Outline, with its distance field for the bevel and the engraved border.
    Mask depth(kW, kH);
    inside.assign(static_cast<size_t>(kW) * kH, false);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Sampled at the pixel's centre. Depth flips the sign, so it grows from 0 at the edge
            // towards the middle and is negative outside.
            const float sd = SkinOutline(x + 0.5f, y + 0.5f);
            inside[static_cast<size_t>(y) * kW + x] = sd < 0;
            depth.At(x, y) = -sd;
        }

    // Height field: bevelled rim, an engraved groove along it, recessed wells for the
    // edit fields and sockets for the buttons.
    Mask height(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float d = depth.At(x, y);
            // The rim climbs from 0 to 6 over the first 11 pixels, then stays flat. The groove is
            // a bell 1.6 deep centred at depth 19; 1.3 pixels to either side it has shrunk to
            // about 0.6.
            float h = Smoothstep(0, 11, d) * 6;
            h -= 1.6f * std::exp(-std::pow((d - 19) / 1.3f, 2.0f));
            height.At(x, y) = h;
        }

    Canvas calm = marble;
    Blur(calm, 7);
    Mask well(kW, kH);
    auto addWell = [&](layout::PixelRect r, float pad, float corner) {
        const float cx = r.x + r.w / 2.0f, cy = r.y + r.h / 2.0f;
        FillSdf(well, [&](float px, float py) {
            return SdRoundBox(px, py, cx, cy, r.w / 2.0f + pad, r.h / 2.0f + pad, corner);
        });
    };
    Mask sockets(kW, kH);
    for (const layout::Control& c : layout::kConfigControls) {
        layout::PixelRect r = layout::ToPixels(c);
        if (c.kind == layout::ControlKind::Edit) addWell(r, 4, 5);
        // The height is replaced on the local copy, or the well would be as tall as the opened
        // list.
        if (c.kind == layout::ControlKind::ComboBox) {
            r.h = kComboHeight;
            addWell(r, 4, 5);
        }
    }
    // A socket reaches 2.5 pixels past the button's circle, 2 less than the 4.5 of the knob in
    // SkinOutline, so the OK socket stays within the slab.
    for (int id : {1, 2, 57664}) {
        const SkinRound b = RoundButton(id);
        FillSdf(sockets,
                [&](float px, float py) { return SdCircle(px, py, b.cx, b.cy, b.r + 2.5f); });
    }
    for (int id : kLedSwitches) {
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(id));
        FillSdf(sockets, [&](float px, float py) {
            return SdCircle(px, py, r.x + r.w / 2.0f, r.y + r.h / 2.0f,
                            std::min(r.w, r.h) / 2.0f + 1.5f);
        });
    }
    for (int id : {1042, 1041}) {
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(id));
        FillSdf(sockets, [&](float px, float py) {
            return SdRoundBox(px, py, r.x + r.w / 2.0f, r.y + r.h / 2.0f, r.w / 2.0f + 1.5f,
                              r.h / 2.0f + 1.5f, 3);
        });
    }
    // Only copies are blurred: the height field gets soft walls for Emboss to shade, while the
    // colour pass below uses the sharp masks to tint the floors.
    Mask wellSoft = well;
    Blur(wellSoft, 1);
    Mask socketSoft = sockets;
    Blur(socketSoft, 1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            height.At(x, y) -= 2.2f * wellSoft.At(x, y) + 3.0f * socketSoft.At(x, y);

    Mask engraved(kW, kH);
    // An engraved emblem in the empty lower right: a ring struck by a bolt.
    {
        constexpr float ex = 462, ey = 360;
        Mask emblem(kW, kH);
        FillSdf(emblem, [&](float px, float py) {
            // Taking the absolute distance and subtracting 3.5 turns the circle into a band from
            // radius 58.5 to 65.5; the minimum with the bolt's distance unites both shapes.
            const float ring = std::fabs(SdCircle(px, py, ex, ey, 62)) - 3.5f;
            const std::vector<float> bolt = {ex + 18, ey - 78, ex - 22, ey + 4,  ex + 2, ey + 4,
                                             ex - 16, ey + 80, ex + 26, ey - 12, ex + 2, ey - 12};
            return std::min(ring, SdPolygon(px, py, bolt));
        });
        Blur(emblem, 1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) height.At(x, y) -= 1.4f * emblem.At(x, y);
        engraved = emblem;

        // The maker's name cut under the emblem. It must stay clear of the border
        // groove, or the two run together and the name cannot be read.
        const std::string maker = "Tessary Screen Savers.";
        constexpr int size = 12, pad = 2;
        const Mask text = fonts.sansBold.Render(maker, size, pad);
        const int ox = static_cast<int>(std::lround(ex - text.Width() / 2.0f));
        const int oy = static_cast<int>(ey + 62 + 3.5f) + 2;
        constexpr float kClearOfGroove = 25;  // the groove's centre lies at depth 19
        for (int j = 0; j < text.Height(); ++j)
            for (int i = 0; i < text.Width(); ++i) {
                const float a = text.At(i, j);
                // Blank pixels are skipped before the depth check, so just the inked ones must
                // keep their distance, six pixels inwards of the groove's centre.
                if (a <= 0) continue;
                const int px = ox + i, py = oy + j;
                if (depth.At(px, py) < kClearOfGroove)
                    throw std::runtime_error("the maker's name reaches the border groove");
                height.At(px, py) -= 1.6f * a;
                // Letters weigh 2.5 times the emblem: where a is 1 the colour pass darkens by 25%,
                // against 10% for the ring and bolt.
                engraved.At(px, py) = std::max(engraved.At(px, py), 2.5f * a);
            }
    }

    const Mask shade = Emboss(height, 0.55f);
    Canvas skin(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!inside[static_cast<size_t>(y) * kW + x]) continue;
            Rgb col = Lerp(marble.At(x, y), calm.At(x, y) * 1.04f, Clamp01(well.At(x, y)));
            col = col * (1 - 0.45f * sockets.At(x, y)) * (1 - 0.1f * engraved.At(x, y));
            const float s = shade.At(x, y);
            // Shade is signed: lit slopes move towards white, slopes turned away are multiplied
            // down, to a quarter at -1.
            col = s > 0 ? Lerp(col, Grey(1), s * 0.55f) : col * (1 + s * 0.75f);
            // Darken towards the very edge so the hard outline meets black softly.
            col = col * Lerp(0.35f, 1.0f, Smoothstep(0, 4, depth.At(x, y)));
            skin.At(x, y) = col;
        }

    // Soft shadows where the ball switches rest.
    for (int id : {1027, 1025, 1026, 1046, 1031, 1028, 1032, 1045}) {
        // The shadow moves right by a quarter of the radius and down by 0.8 of it: a 24 pixel
        // switch gives radius 10 and a shift of 2.5 and 8.
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(id));
        const float rad = std::min(r.w, r.h) / 2.0f - 2;
        DrawBallShadow(skin, r.x + r.w / 2.0f + rad * 0.25f, r.y + r.h / 2.0f + rad * 0.8f, rad,
                       0.45f);
    }

    // Lettering.
    const Rgb orange = Hex(0xff8a1c), orangeHi = Hex(0xffc060);
    // x is the pen origin, so the padding is subtracted again when placing the mask. Render and
    // Baseline must get the same size and pad, or the line sits too high or low.
    auto letter = [&](Font& font, const std::string& text, int size, int x, int baseline, Rgb top,
                      Rgb bottom) {
        const int pad = 4;
        const Mask m = font.Render(text, size, pad);
        const int ox = x - pad, oy = baseline - font.Baseline(text, size, pad);
        Mask halo = m;
        Blur(halo, 1);
        for (int j = 0; j < m.Height(); ++j)
            for (int i = 0; i < m.Width(); ++i) {
                const int px = ox + i, py = oy + j;
                if (!skin.Inside(px, py)) continue;
                // Dark outline and drop shadow, then the letters with a vertical gradient.
                const float sh = std::min(1.0f, halo.Get(i - 1, j - 1) * 1.8f);
                // The halo is read one pixel up and to the left, which drops the shadow down and
                // right. Capped at 1, it takes away at most 60% of the stone's colour before the
                // letter is blended on.
                skin.At(px, py) = skin.At(px, py) * (1 - 0.6f * sh);
                const float t = static_cast<float>(j) / m.Height();
                skin.Blend(px, py, Lerp(top, bottom, t), m.At(i, j));
            }
    };
    auto measure = [&](Font& font, const std::string& text, int size) {
        return font.Measure(text, size).width;
    };

    letter(fonts.serifBoldItalic, "Quorvane", 34, 36, 42, Hex(0xffd27a), Hex(0xe0600c));

    const Label labels[] = {
        {"Videomode", 1006, 0, 0, true},    {"Balls", 0, 30, 95, true},
        {"Number", 1009, 0, 0, false},      {"Detail", 1012, 0, 0, false},
        {"Radius min.", 0, 30, 185, false}, {"max.", 1021, 0, 0, false},
        {"Physics", 0, 160, 95, true},      {"Explosions", 1033, 0, 0, false},
        {"Lights", 1010, 0, 0, false},      {"G-Force", 1011, 0, 0, false},
        {"Lightnings", 0, 282, 90, true},   {"Distance", 1014, 0, 0, false},
        {"Detail", 1015, 0, 0, false},      {"Title", 0, 282, 174, true},
        {"Time", 1017, 0, 0, false},        {"Texts", 0, 420, 99, true},
        {"Verbose", 1044, 0, 0, false},     {"Fps.", 1008, 0, 0, false},
        {"Particle", 0, 420, 176, true},    {"Interact", 1060, 0, 0, false},
        {"Monitors", 0, 420, 229, true},    {"All", 1061, 0, 0, false},
        {"Background", 0, 200, 250, true},  {"Detail", 1039, 0, 0, false},
        {"Stars", 1035, 0, 0, false},       {"Color 1", 1042, 0, 0, false},
        {"Color 2", 1041, 0, 0, false},
    };
    for (const Label& l : labels) {
        Font& font = l.header ? fonts.sansBold : fonts.sansBold;
        const int size = l.header ? 15 : 13;
        int x = l.x, y = l.y;
        if (l.control != 0) {
            const layout::PixelRect r = layout::ToPixels(*layout::FindControl(l.control));
            const int h = l.control == 1006 ? kComboHeight : r.h;
            // Text ends 7 pixels left of the control. The baseline goes below the control's middle
            // by 36% of the size, in whole pixels: size 13 gives 4, so a box 22 high puts it at
            // r.y + 15.
            x = r.x - 7 - measure(font, l.text, size);
            y = r.y + h / 2 + size * 36 / 100;
        }
        letter(font, l.text, size, x, y, l.header ? orangeHi : orange,
               l.header ? orange : Hex(0xe86a0a));
    }

    lib[res::kSkin] = skin;
    sink.AddBitmap(res::kSkin, skin);
}

}  // namespace art
