// The about box picture: the program's name and a few lines over the scene. A rendered
// frame of the real scene can be dropped in as resources/art/about_scene.png; until
// then a painted stand-in of the scene is the backdrop.
#include <cmath>

#include "resources/ResourceIds.h"
#include "tools/artwork/Ball.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"

namespace art {

namespace {

constexpr int kW = 350, kH = 283;
// Camera of the painted scene: horizon row, focal length in pixels, eye height.
constexpr float kHorizon = 125, kFocal = 220, kEye = 1, kCentre = kW / 2.0f;

Rgb SampleTiled(const Canvas& t, float u, float v) {
    const float x = (u - std::floor(u)) * t.Width(), y = (v - std::floor(v)) * t.Height();
    const int ix = static_cast<int>(x) % t.Width(), iy = static_cast<int>(y) % t.Height();
    return t.At(ix, iy);
}

// Stretches a picture over the whole frame, cropping to keep its proportions.
Canvas Fit(const Canvas& src) {
    Canvas out(kW, kH);
    const float scale =
        std::max(static_cast<float>(kW) / src.Width(), static_cast<float>(kH) / src.Height());
    const float ox = (src.Width() * scale - kW) / 2, oy = (src.Height() * scale - kH) / 2;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float sx = (x + 0.5f + ox) / scale - 0.5f, sy = (y + 0.5f + oy) / scale - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            out.At(x, y) = Lerp(Lerp(src.Get(x0, y0), src.Get(x0 + 1, y0), fx),
                                Lerp(src.Get(x0, y0 + 1), src.Get(x0 + 1, y0 + 1), fx), fy);
        }
    return out;
}

struct SceneBall {
    float x, z, radius, lift;  // world: across, depth, size, height of the lowest point
    Surface surface;
    bool wire;
};

struct Screen {
    float cx, cy, r, groundY;
};

Screen Project(const SceneBall& b) {
    const float s = kFocal / b.z;
    const float groundY = kHorizon + kEye * s;
    return {kCentre + b.x * s, groundY - (b.lift + b.radius) * s, b.radius * s, groundY};
}

void AddBolt(Canvas& c, float ax, float ay, float bx, float by, Rng& rng) {
    std::vector<float> pts = {ax, ay, bx, by};
    float amp = 14;
    for (int level = 0; level < 5; ++level, amp *= 0.55f) {
        std::vector<float> next;
        for (size_t i = 0; i + 3 < pts.size(); i += 2) {
            const float x0 = pts[i], y0 = pts[i + 1], x1 = pts[i + 2], y1 = pts[i + 3];
            const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
            const float off = rng.Range(-amp, amp);
            next.insert(next.end(),
                        {x0, y0, (x0 + x1) / 2 - dy / len * off, (y0 + y1) / 2 + dx / len * off});
        }
        next.insert(next.end(), {pts[pts.size() - 2], pts.back()});
        pts = next;
    }
    Mask core(c.Width(), c.Height()), glow(c.Width(), c.Height());
    auto path = [&](float x, float y, float r) {
        float d = 1e9f;
        for (size_t i = 0; i + 3 < pts.size(); i += 2)
            d = std::min(d, SdSegment(x, y, pts[i], pts[i + 1], pts[i + 2], pts[i + 3], r));
        return d;
    };
    FillSdf(core, [&](float x, float y) { return path(x, y, 0.7f); });
    FillSdf(glow, [&](float x, float y) { return path(x, y, 2.5f); });
    Blur(glow, 4);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            c.At(x, y) =
                c.At(x, y) + Rgb{0.45f, 0.55f, 1.0f} * (glow.At(x, y) * 1.6f) + Grey(core.At(x, y));
}

void AddSprite(Canvas& c, const Canvas& sprite, float cx, float cy, float size, Rgb tint) {
    const int x0 = static_cast<int>(cx - size / 2), y0 = static_cast<int>(cy - size / 2);
    const int n = static_cast<int>(size);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int sx = x * sprite.Width() / n, sy = y * sprite.Height() / n;
            c.Add(x0 + x, y0 + y, sprite.At(sx, sy) * tint);
        }
}

Canvas PaintedScene(const Library& lib) {
    Canvas c(kW, kH);
    Rng rng(260);
    const Noise n(2601);
    // Sky: deep blue at the horizon to black, with a band of stars.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float t = Clamp01(y / kHorizon);
            const float cloud = 0.5f + 0.5f * n.Fbm(x / 90.0f, y / 50.0f, 4);
            c.At(x, y) =
                Lerp(Hex(0x02030a), Hex(0x1a2450), t * t) + Rgb{0.08f, 0.03f, 0.12f} * (cloud * t);
        }
    for (int k = 0; k < 140; ++k) {
        const float x = rng.Range(0, kW), y = rng.Range(0, kHorizon);
        const float b = std::pow(rng.Uniform(), 3.0f) * 0.9f + 0.1f;
        c.Add(static_cast<int>(x), static_cast<int>(y), Grey(b));
        if (b > 0.7f)
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                c.Add(static_cast<int>(x) + dx, static_cast<int>(y) + dy, Grey(b * 0.3f));
    }

    const Canvas& luxo = lib.at(res::kLuxo);
    std::vector<SceneBall> balls = {
        {-3.8f, 6.0f, 0.5f, 0.0f,
         [&n](const Vec& p) {
             const int i = static_cast<int>(std::floor(p.x * 2.5f)) +
                           static_cast<int>(std::floor(p.y * 2.5f)) +
                           static_cast<int>(std::floor(p.z * 2.5f));
             return (i & 1) ? Hex(0x1c2cf0) : Hex(0xf0c018);
         },
         false},
        {0.1f, 6.0f, 0.5f, 0.8f, [](const Vec&) { return Hex(0x5ee0ff); }, true},
        {-1.3f, 3.5f, 0.5f, 0.0f, [](const Vec&) { return Hex(0xe8170f); }, false},
        {1.0f, 3.0f, 0.42f, 0.0f,
         [&luxo](const Vec& p) {
             float u, v;
             LonLat(p, u, v);
             return SampleWrapped(luxo, u, v);
         },
         false},
    };

    // Mirror images of the balls, later seen through the polished floor.
    Canvas mirror(kW, kH);
    for (const SceneBall& b : balls) {
        const Screen s = Project(b);
        BallLook look;
        look.surface = b.surface;
        look.wire = b.wire;
        look.pitch = -1.1f;
        DrawBall(mirror, s.cx, 2 * s.groundY - s.cy, s.r, look);
    }

    // The floor: the stone texture in perspective, fading into the dark.
    const Canvas& stone = lib.at(res::kFloorTop);
    for (int y = static_cast<int>(kHorizon) + 1; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float z = kFocal * kEye / (y + 0.5f - kHorizon);
            Rgb col{};
            // A few samples across the pixel tame the far-away texture.
            for (int k = 0; k < 4; ++k) {
                const float dz = kFocal * kEye / (y + 0.25f + 0.5f * (k / 2) - kHorizon);
                const float dx = (x + 0.25f + 0.5f * (k % 2) - kCentre) * dz / kFocal;
                col = col + SampleTiled(stone, dx * 0.18f, dz * 0.18f) * 0.25f;
            }
            const float fog = std::exp(-z * 0.12f);
            col = col * (0.85f * fog);
            col = Lerp(col,
                       c.At(x, 2 * static_cast<int>(kHorizon) - y < 0
                                   ? 0
                                   : 2 * static_cast<int>(kHorizon) - y) *
                           0.6f,
                       0.25f);
            c.At(x, y) = col + mirror.At(x, y) * 0.38f;
        }

    // Coloured light pools on the floor under the two lights.
    const struct {
        float x, y, fx, fy;
        Rgb colour;
    } lights[] = {{300, 92, 300, 200, {1.0f, 0.55f, 0.2f}},
                  {40, 70, 60, 170, {0.55f, 0.45f, 1.0f}}};
    for (const auto& l : lights)
        for (int y = static_cast<int>(kHorizon); y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float d = std::hypot((x - l.fx) / 70, (y - l.fy) / 22);
                c.At(x, y) = c.At(x, y) + l.colour * (0.35f * std::exp(-d * d));
            }

    for (const SceneBall& b : balls) {
        const Screen s = Project(b);
        DrawBallShadow(c, s.cx + s.r * 0.3f, s.groundY, s.r * (b.lift > 0 ? 0.7f : 1.0f), 0.5f);
        BallLook look;
        look.surface = b.surface;
        look.wire = b.wire;
        DrawBall(c, s.cx, s.cy, s.r, look);
    }

    const Screen a = Project(balls[2]), b = Project(balls[3]);
    AddBolt(c, a.cx + a.r * 0.95f, a.cy - a.r * 0.2f, b.cx - b.r * 0.95f, b.cy - b.r * 0.1f, rng);
    const Screen w = Project(balls[1]);
    AddBolt(c, w.cx - w.r * 0.6f, w.cy + w.r * 0.8f, a.cx + a.r * 0.5f, a.cy - a.r * 0.85f, rng);

    for (const auto& l : lights) {
        AddSprite(c, lib.at(res::kGlow), l.x, l.y, 40, l.colour * 0.7f);
        AddSprite(c, lib.at(res::kFlare), l.x, l.y, 64, l.colour);
    }
    return c;
}

}  // namespace

void MakeAbout(ResourceSink& sink, Library& lib, Fonts& fonts, const std::string& sourceDir) {
    Canvas backdrop;
    Canvas c;
    if (!sourceDir.empty() && ReadPng(sourceDir + "/resources/art/about_scene.png", backdrop))
        c = Fit(backdrop);
    else
        c = PaintedScene(lib);

    // Darken behind the lettering at the top and the bottom.
    for (int y = 0; y < kH; ++y) {
        const float top = 1 - Smoothstep(20, 95, static_cast<float>(y));
        const float bottom = Smoothstep(205, 250, static_cast<float>(y));
        const float k = 1 - 0.55f * top - 0.7f * bottom;
        for (int x = 0; x < kW; ++x) c.At(x, y) = c.At(x, y) * k;
    }

    auto centred = [&](Font& font, const std::string& text, int size, int baseline, Rgb top,
                       Rgb bottom, float shadow) {
        const int pad = 4;
        const Mask m = font.Render(text, size, pad);
        Mask halo = m;
        Blur(halo, 2);
        const int ox = (kW - m.Width()) / 2, oy = baseline - font.Baseline(text, size, pad);
        for (int j = 0; j < m.Height(); ++j)
            for (int i = 0; i < m.Width(); ++i) {
                const int px = ox + i, py = oy + j;
                if (!c.Inside(px, py)) continue;
                c.At(px, py) =
                    c.At(px, py) * (1 - shadow * std::min(1.0f, halo.Get(i - 1, j - 2) * 2));
                c.Blend(px, py, Lerp(top, bottom, static_cast<float>(j) / m.Height()), m.At(i, j));
            }
    };
    centred(fonts.serifBoldItalic, "Quorvane", 46, 54, Hex(0xfff0b0), Hex(0xe8901a), 0.8f);
    centred(fonts.sansBold, "Version 2.1", 14, 76, Hex(0xe8ecff), Hex(0xb8c0e0), 0.7f);
    centred(fonts.sansBold, "An OpenGL screen saver", 14, 238, Hex(0xffffff), Hex(0xd8dcf0), 0.7f);
    centred(fonts.sans, "Balls, lightning and lights over a stone floor", 12, 256, Hex(0xe0e4f4),
            Hex(0xc0c6dc), 0.7f);
    centred(fonts.sans, "\u00a9 2026 Tessary Screen Savers.", 11, 273, Hex(0xffb060), Hex(0xe08a30),
            0.7f);

    lib[res::kAboutPicture] = c;
    sink.AddBitmap(res::kAboutPicture, c);
}

}  // namespace art
