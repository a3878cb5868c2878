// Button faces of the configuration dialog. Each face starts as the skin's own pixels
// under its control, so the button reads as part of the slab; "on" faces are vivid,
// "off" faces the same picture dulled, hover faces add a warm highlight.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "resources/DialogLayout.h"
#include "resources/ResourceIds.h"
#include "tools/artwork/Ball.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"
#include "tools/artwork/SkinGeometry.h"

namespace art {

namespace {

enum class Look { On, OnHover, Off, OffHover };

struct SwitchFaces {
    int control;
    // Rows of kSwitches are filled by position in this order, and the ids don't run in step with
    // it: 1026 has 251 for on but 227 for off with hover.
    int on, onHover, off, offHover;
};

// Normal and hover faces of both states; the pressed faces are the other state's normal.
constexpr SwitchFaces kSwitches[] = {
    {1025, 243, 244, 250, 249},  // Solid
    {1026, 251, 255, 254, 227},  // Wireframe
    {1027, 248, 246, 247, 245},  // Texture
    {1028, 239, 240, 241, 242},  // Luxo Jr.
    {1046, 207, 208, 210, 209},  // Wood
    {1045, 222, 223, 218, 225},  // Marble
    {1032, 224, 219, 220, 221},  // Checker 2
    {1031, 253, 228, 229, 230},  // Checker 1
    {1008, 268, 262, 263, 264},  // Show Fps
    {1044, 265, 266, 267, 261},  // Verbose Startup
    {1060, 269, 270, 271, 272},  // Particle Ball Interaction
    {1061, 273, 274, 275, 276},  // All Monitors
};

struct ButtonFaces {
    int control;
    int normal, pressed, hover;
};

constexpr ButtonFaces kButtons[] = {
    {2, 203, 201, 211},      // Cancel
    {1, 216, 212, 215},      // OK
    {57664, 213, 214, 217},  // About
    {1042, 235, 237, 236},   // first colour
    {1041, 231, 233, 232},   // second colour
};

// Face sizes the dialog was designed with where they differ from the plain mapping.
void FaceSize(int control, const layout::PixelRect& r, int& w, int& h) {
    // w and h size only the bitmap. MakeFaces still draws a switch by the control's own rectangle,
    // so changing the sizes below adds or removes background at the right and bottom without
    // moving the picture.
    w = r.w;
    h = r.h;
    if (control == 1) {
        w = 76;
        h = 77;
    } else if (control == 1031) {
        w = 42;
        h = 43;
    }
}

// A solid texture: the rings are cylinders around the y axis, bent by noise that varies four times
// slower along y than across it.
Rgb Wood(const Noise& n, const Vec& p) {
    const float rings =
        std::hypot(p.x * 2.2f, p.z * 2.2f) * 3.2f + 1.2f * n.Fbm(p.x * 2, p.y * 0.5f, p.z * 2, 4);
    const float f = rings - std::floor(rings);
    // The power keeps most of a ring light and darkens it only near its outer line: f = 0.5 gives
    // 0.18, f = 0.9 gives 0.77.
    const float grain = std::pow(f, 2.5f);
    return Lerp(Rgb{250 / 255.0f, 184 / 255.0f, 122 / 255.0f},
                Rgb{70 / 255.0f, 29 / 255.0f, 10 / 255.0f},
                grain * 0.85f + 0.08f * n.At(p.x * 30, p.y * 4, p.z * 30));
}

// Samples the vein noise at a position that is itself shifted by noise, so the veins wander. The
// added 7, 3 and 9 move the samples apart, so warp, veins and clouds aren't copies of one another.
Rgb Marble(const Noise& n, const Vec& p) {
    const float wx = p.x + 0.3f * n.Fbm(p.x * 2, p.y * 2, p.z * 2, 3);
    const float wy = p.y + 0.3f * n.Fbm(p.x * 2 + 7, p.y * 2, p.z * 2, 3);
    const float ridge = 1 - std::fabs(n.Fbm(wx * 1.8f + 3, wy * 1.8f, p.z * 1.8f, 4));
    const float cloud = n.Fbm(p.x * 1.5f + 9, p.y * 1.5f, p.z * 1.5f, 3);
    Rgb col = Lerp(Hex(0xf2eee8), Hex(0xc9ccd3), Clamp01(0.5f + cloud));
    // The ninth power narrows the ridge to a vein: 0.9 still gives 0.39 and so a third of the dark
    // colour, while 0.7 gives only 0.04.
    return Lerp(col, Hex(0x39455a), std::pow(ridge, 9.0f) * 0.85f);
}

bool CheckerCell(const Vec& p, float cells) {
    // Rounding down, not towards zero, keeps the cells on both sides of an axis apart. With 2.5
    // cells per unit, x = -0.1 falls in cell -1 and x = 0.1 in cell 0; a plain cast would put both
    // in 0.
    const int i = static_cast<int>(std::floor(p.x * cells)) +
                  static_cast<int>(std::floor(p.y * cells)) +
                  static_cast<int>(std::floor(p.z * cells));
    return (i & 1) == 0;
}

// The returned functions refer to n and to the picture in lib and copy neither, so both must stay
// alive and in place until the last face is drawn with them.
Surface BallSurface(int control, const Library& lib, const Noise& n) {
    switch (control) {
        case 1025:
            return [](const Vec&) { return Hex(0xe8170f); };
        case 1026:
            return [](const Vec&) { return Hex(0x5ee0ff); };
        case 1027:
            return [&n](const Vec& p) {
                const float t = n.Fbm(p.x * 2 + 5, p.y * 2, p.z * 2, 5);
                const float sw = 0.5f + 0.5f * std::sin(p.z * 6 + t * 9);
                return Lerp(Lerp(Hex(0x6a2bb0), Hex(0xff8a1c), sw), Hex(0x3ad0a0),
                            Clamp01(t * 2 - 0.3f));
            };
        case 1028: {
            const Canvas* tex = &lib.at(res::kLuxo);
            return [tex](const Vec& p) {
                float u, v;
                LonLat(p, u, v);
                return SampleWrapped(*tex, u, v);
            };
        }
        case 1046:
            return [&n](const Vec& p) { return Wood(n, p); };
        case 1045:
            return [&n](const Vec& p) { return Marble(n, p); };
        case 1032:
            return [&n](const Vec& p) { return CheckerCell(p, 2.5f) ? Marble(n, p) : Wood(n, p); };
        case 1031:
        default:
            return
                [](const Vec& p) { return CheckerCell(p, 2.5f) ? Hex(0xf01818) : Hex(0x1c2cf0); };
    }
}

// Specular and diffuse are scaled, not set, so this must run after the caller has chosen its base
// values: a wire ball's 0.5 becomes 0.175 when off. Look::On changes nothing.
void ApplyLook(BallLook& b, Look look) {
    const bool off = look == Look::Off || look == Look::OffHover;
    if (off) {
        b.saturation = 0.2f;
        b.fade = 0.45f;
        b.specular *= 0.35f;
        b.diffuse *= 0.8f;
    }
    if (look == Look::OnHover) b.glow = 1;
    if (look == Look::OffHover) b.glow = 0.7f;
}

Canvas BallFace(const Canvas& bg, const layout::PixelRect& r, const Surface& surface, bool wire,
                Look look) {
    Canvas c = bg;
    // The 1.5 pixel margin is also what the halo gets as its reach: for a 40 × 44 rectangle the
    // radius is 18.5 and the reach 20 - 18.5.
    const float cx = r.w / 2.0f, cy = r.h / 2.0f, rad = std::min(r.w, r.h) / 2.0f - 1.5f;
    if (look == Look::OnHover || look == Look::OffHover)
        DrawHalo(c, cx, cy, rad, std::min(cx, cy) - rad, Hex(0xffd070),
                 look == Look::OnHover ? 1.0f : 0.8f);
    BallLook b;
    b.surface = surface;
    b.wire = wire;
    if (wire) {
        b.specular = 0.5f;
        b.yaw = 0.3f;
        b.pitch = 1.15f;
    }
    ApplyLook(b, look);
    DrawBall(c, cx, cy, rad, b);
    return c;
}

// Both halos go down before the ball, so the ball covers their inner part. An LED that is on and
// hovered gets the two, the warm one over the green.
Canvas LedFace(const Canvas& bg, const layout::PixelRect& r, Look look) {
    Canvas c = bg;
    const float cx = r.w / 2.0f, cy = r.h / 2.0f, rad = std::min(r.w, r.h) / 2.0f - 2.0f;
    const bool on = look == Look::On || look == Look::OnHover;
    const bool hover = look == Look::OnHover || look == Look::OffHover;
    const float reach = std::min(cx, cy) - rad;
    if (on) DrawHalo(c, cx, cy, rad, reach, Hex(0x40ff60), 0.5f);
    if (hover) DrawHalo(c, cx, cy, rad, reach, Hex(0xffe0a0), 0.9f);
    BallLook b;
    b.surface = [on](const Vec&) { return on ? Hex(0x38f048) : Hex(0xc8701c); };
    b.ambient = on ? 0.55f : 0.3f;
    b.specular = on ? 0.8f : 0.45f;
    b.shininess = 20;
    if (!on) b.saturation = 0.7f;
    if (hover) b.glow = 0.6f;
    DrawBall(c, cx, cy, rad, b);
    return c;
}

// Three looks of a fixed button: normal, pressed, hover.
enum class Press { Normal, Pressed, Hover };

Mask GlyphMask(int control, Fonts& fonts, int size, float scale) {
    Mask m(size, size);
    const float c = size / 2.0f;
    if (control == 2) {
        const float a = size * 0.2f * scale, w = size * 0.075f * scale;
        // The smaller of two signed distances describes the union of the shapes, so the strokes
        // merge without a visible seam where they cross.
        FillSdf(m, [&](float x, float y) {
            return std::min(SdSegment(x, y, c - a, c - a, c + a, c + a, w),
                            SdSegment(x, y, c - a, c + a, c + a, c - a, w));
        });
        return m;
    }
    const std::string text = control == 1 ? "OK" : "?";
    Font& font = control == 1 ? fonts.sansBold : fonts.serifBold;
    const int px = static_cast<int>(size * (control == 1 ? 0.36f : 0.58f) * scale);
    const Mask t = font.Render(text, px);
    const Font::Metrics mt = font.Measure(text, px);
    // Centre the ink box: the question mark has its dot below the baseline's cap height.
    const int ox = static_cast<int>(c - t.Width() / 2.0f);
    const int oy = static_cast<int>(c - (mt.ascent + mt.descent) / 2.0f);
    // Copied with a bounds test because At has none; text that overflows the square is cut at its
    // edge.
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (ox + x >= 0 && ox + x < size && oy + y >= 0 && oy + y < size)
                m.At(ox + x, oy + y) = t.At(x, y);
    return m;
}

// s is in skin coordinates; ox and oy tell where bg was cut from the skin. Paints from back to
// front: halo, rim, cap, reflection, shadow, glyph.
Canvas RoundFace(const Canvas& bg, int control, const SkinRound& s, float ox, float oy,
                 Fonts& fonts, Press press) {
    Canvas c = bg;
    const float cx = s.cx - ox, cy = s.cy - oy, rad = s.r - 1.0f;
    const Rgb base = control == 1 ? Hex(0x27a33a) : control == 2 ? Hex(0xc42418) : Hex(0x2a62d8);
    // Moves cap, reflection and glyph one pixel right and down while the rim stays put, so the cap
    // seems to sink.
    const float shift = press == Press::Pressed ? 1.0f : 0.0f;
    if (press == Press::Hover) {
        // Limited by the nearest of the four sides, since the button need not be in the middle of
        // the crop.
        const float reach = std::min({cx, cy, c.Width() - cx, c.Height() - cy}) - rad;
        DrawHalo(c, cx, cy, rad, reach, Hex(0xffd070), 1.0f);
    }
    // Metal rim.
    BallLook rim;
    rim.surface = [](const Vec&) { return Hex(0xb9b4a8); };
    rim.specular = 0.9f;
    rim.shininess = 18;
    DrawBall(c, cx, cy, rad, rim);
    // The cap: a low dome, darker when pressed into the slab.
    BallLook cap;
    const Rgb capColour = press == Press::Pressed ? base * 0.7f
                          : press == Press::Hover ? base * 1.2f
                                                  : base;
    cap.surface = [capColour](const Vec&) { return capColour; };
    cap.ambient = 0.35f;
    cap.specular = press == Press::Pressed ? 0.3f : 0.65f;
    cap.shininess = 30;
    DrawBall(c, cx + shift, cy + shift, rad * 0.82f, cap);
    // Glossy reflection across the top of the cap.
    const float gr = rad * 0.82f;
    // The ellipse reaches from 0.09 to 0.81 of gr above the cap's centre, so it stays in the upper
    // half.
    FillSdf(
        c, 0, 0, c.Width(), c.Height(),
        [&](float x, float y) {
            return SdEllipse(x, y, cx + shift, cy + shift - gr * 0.45f, gr * 0.62f, gr * 0.36f);
        },
        Grey(1), press == Press::Pressed ? 0.12f : 0.28f);
    // The glyph with a shadow under it.
    const int gs = static_cast<int>(rad * 2);
    const Mask g = GlyphMask(control, fonts, gs, 1.0f);
    Mask gShadow = g;
    Blur(gShadow, 1);
    const int gx = static_cast<int>(std::lround(cx - gs / 2.0f + shift));
    const int gy = static_cast<int>(std::lround(cy - gs / 2.0f + shift));
    for (int y = 0; y < gs; ++y)
        for (int x = 0; x < gs; ++x) {
            const int px = gx + x, py = gy + y;
            if (!c.Inside(px + 1, py + 1)) continue;
            // Darkens what is there by at most half, one pixel right and down of the glyph. It
            // must happen before BlendMask, or it would darken the letters as well.
            c.At(px + 1, py + 1) = c.At(px + 1, py + 1) * (1 - 0.5f * gShadow.At(x, y));
        }
    const Rgb ink = press == Press::Hover     ? Hex(0xfff4c8)
                    : press == Press::Pressed ? Grey(0.85f)
                                              : Grey(1);
    c.BlendMask(g, gx, gy, ink);
    return c;
}

Canvas ColourFace(const Canvas& bg, const layout::PixelRect& r, Press press) {
    Canvas c = bg;
    const float shift = press == Press::Pressed ? 1.0f : 0.0f;
    const float cx = r.w / 2.0f + shift, cy = r.h / 2.0f + shift;
    const float hw = r.w / 2.0f - 1.5f, hh = r.h / 2.0f - 1.5f;
    // Negative inside the box and zero on its outline; the fill, the bevel and the hover outline
    // all read this one shape.
    auto box = [&](float x, float y) { return SdRoundBox(x, y, cx, cy, hw, hh, 3); };
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float a = Coverage(box(px, py));
            if (a <= 0) continue;
            // A little palette: hues across, light to dark down.
            const float hue = Clamp01((px - (cx - hw)) / (2 * hw)) * 6;
            // hue runs from 0 to 6; its whole part picks a sector and k the place in it. A quarter
            // of the way across, hue is 1.5, so sector 1 with k = 0.5 gives {0.5, 1, 0}.
            const float k = hue - std::floor(hue);
            // At the right edge hue is exactly 6; the remainder sends it back to red in sector 0
            // instead of past the end of hues.
            const int sector = static_cast<int>(std::floor(hue)) % 6;
            const Rgb hues[6] = {{1, k, 0},     {1 - k, 1, 0}, {0, 1, k},
                                 {0, 1 - k, 1}, {k, 0, 1},     {1, 0, 1 - k}};
            const float t = Clamp01((py - (cy - hh)) / (2 * hh));
            Rgb col = t < 0.5f ? Lerp(Grey(1), hues[sector], t * 2)
                               : Lerp(hues[sector], Grey(0.1f), (t - 0.5f) * 1.6f);
            if (press == Press::Pressed) col = col * 0.7f;
            if (press == Press::Hover) col = Lerp(col, Grey(1), 0.15f);
            // Bevel: light upper-left edge, dark lower-right edge.
            const float edge = 1 - Smoothstep(0, 1.6f, -box(px, py));
            // The box is split by the diagonal through its centre. Where edge is 1, the lower
            // right keeps 55% of its colour and the upper left goes 45% towards white; 1.6 pixels
            // inside the outline both fade to nothing.
            const float side = ((px - cx) + (py - cy)) > 0 ? -0.45f : 0.45f;
            col = side > 0 ? Lerp(col, Grey(1), edge * side) : col * (1 + edge * side);
            c.Blend(x, y, col, a);
        }
    if (press == Press::Hover)
        FillSdf(
            c, 0, 0, c.Width(), c.Height(),
            [&](float x, float y) { return std::fabs(box(x, y)) - 0.6f; }, Hex(0xffe08a), 0.9f);
    return c;
}

}  // namespace

// Needs the skin and the Luxo picture in lib already. Each face goes into lib under its bitmap id,
// where DialogPreview finds it later, and to the sink.
void MakeFaces(ResourceSink& sink, Library& lib, Fonts& fonts) {
    const Canvas& skin = lib.at(res::kSkin);
    const Noise n(2011);
    for (const SwitchFaces& s : kSwitches) {
        // FindControl's result is dereferenced straight away, so each id in the table must exist
        // in the dialog layout.
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(s.control));
        int w, h;
        FaceSize(s.control, r, w, h);
        const Canvas bg = skin.Crop(r.x, r.y, w, h);
        const std::pair<int, Look> looks[] = {{s.on, Look::On},
                                              {s.onHover, Look::OnHover},
                                              {s.off, Look::Off},
                                              {s.offHover, Look::OffHover}};
        const bool led = std::ranges::find(kLedSwitches, s.control) != std::end(kLedSwitches);
        const Surface surface = BallSurface(s.control, lib, n);
        // The ball is centred on the control; a face taller than its control overhangs
        // at the bottom, where the button cuts it.
        const layout::PixelRect local{0, 0, r.w, r.h};
        for (auto [id, look] : looks) {
            lib[id] = led ? LedFace(bg, local, look)
                          : BallFace(bg, local, surface, s.control == 1026, look);
            sink.AddBitmap(id, lib[id]);
        }
    }
    for (const ButtonFaces& b : kButtons) {
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(b.control));
        int w, h;
        FaceSize(b.control, r, w, h);
        const Canvas bg = skin.Crop(r.x, r.y, w, h);
        const bool colour = b.control == 1042 || b.control == 1041;
        const std::pair<int, Press> looks[] = {
            {b.normal, Press::Normal}, {b.pressed, Press::Pressed}, {b.hover, Press::Hover}};
        for (auto [id, press] : looks) {
            // ColourFace works from the size alone, while RoundFace also needs the crop's place in
            // the skin, because RoundButton gives skin coordinates.
            lib[id] =
                colour ? ColourFace(bg, {0, 0, r.w, r.h}, press)
                       : RoundFace(bg, b.control, RoundButton(b.control), static_cast<float>(r.x),
                                   static_cast<float>(r.y), fonts, press);
            sink.AddBitmap(id, lib[id]);
        }
    }
}

}  // namespace art

namespace art {

// Works on a copy of the skin and reads the faces from lib, so MakeFaces must have run first. on
// affects only the switches.
Canvas DialogPreview(const Library& lib, bool on, bool hover) {
    Canvas c = lib.at(res::kSkin);
    for (const SwitchFaces& s : kSwitches) {
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(s.control));
        const int id = on ? (hover ? s.onHover : s.on) : (hover ? s.offHover : s.off);
        // The button shows only its own rectangle of the face.
        c.Paste(lib.at(id).Crop(0, 0, r.w, r.h), r.x, r.y);
    }
    for (const ButtonFaces& b : kButtons) {
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(b.control));
        c.Paste(lib.at(hover ? b.hover : b.normal).Crop(0, 0, r.w, r.h), r.x, r.y);
    }
    return c;
}

}  // namespace art
