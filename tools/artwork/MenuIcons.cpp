/*
 * Draws the menu icon at each size in kMenuIconSizes as a PNG, and once more as an SVG built from
 * the large layout. DrawMenuIcon gathers its layers in a premultiplied Picture: balls first, which
 * cover what is below, then light, which adds to it; the colour is divided by alpha only at the
 * end. Sizes under kBoltFrom get a simpler picture with one ball and a spark set on whole pixels.
 * Layouts are fractions of the icon's side, so one BoltPath serves the large sizes and the SVG.
 */
#include "tools/artwork/MenuIcons.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "tools/artwork/Ball.h"
#include "tools/artwork/Output.h"
#include "tools/artwork/Raster.h"
#include "tools/artwork/Rng.h"

namespace art {

namespace {

// Below this the bolt and the blue ball would be a smudge of a pixel or two.
constexpr int kBoltFrom = 48;

const Rgb kRed = Hex(0xe8170f);
const Rgb kBlue = Hex(0x2a78f0);
const Rgb kSparkWhite = Hex(0xfffbe0);
// The flash's rays go gold towards their ends, so they show on a light menu too.
const Rgb kSparkGold = Hex(0xffc21f);
const Rgb kBoltCore = Hex(0xf2f6ff);
const Rgb kBoltGlow = Hex(0x4f9bff);

struct Point {
    float x, y;
};

// Unit-square layout of the large icon; the small one keeps the window icon's.
struct Layout {
    Point ball;
    float radius;
    Point spark;
    Point blue;
    float blueRadius;
};
constexpr Layout kLarge{{0.35f, 0.42f}, 0.30f, {0.79f, 0.20f}, {0.82f, 0.82f}, 0.135f};
// The blue ball's fields are zero because the small icon is drawn without it or the bolt.
constexpr Layout kSmall{{0.453f, 0.547f}, 0.39f, {0.766f, 0.234f}, {0, 0}, 0};

// Premultiplied layers over a clear background.
struct Picture {
    Canvas colour;
    Mask alpha;

    // The colour must come already weighted by a, so it is added as it is and only what lies below
    // is scaled.
    void Over(int x, int y, Rgb premultiplied, float a) {
        colour.At(x, y) = colour.At(x, y) * (1 - a) + premultiplied;
        alpha.At(x, y) = alpha.At(x, y) * (1 - a) + a;
    }
    // Light: brightens what is there and shows on the clear background too.
    void Light(int x, int y, Rgb c, float a) {
        colour.At(x, y) = colour.At(x, y) + c * a;
        alpha.At(x, y) = Clamp01(alpha.At(x, y) + a);
    }
};

void Ball(Picture& p, float cx, float cy, float r, Rgb surface) {
    const int size = p.colour.Width();
    Canvas shaded(size, size);
    BallLook look;
    look.surface = [surface](const Vec&) { return surface; };
    DrawBall(shaded, cx, cy, r, look);
    // Drawn over black, the shaded pixels are already weighted by their coverage.
    constexpr int kSs = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The shaded canvas holds colour but no coverage, so 16 samples per pixel work it out:
            // 5 of them inside the circle make a = 0.3125.
            float a = 0;
            for (int j = 0; j < kSs; ++j)
                for (int i = 0; i < kSs; ++i) {
                    const float dx = x + (i + 0.5f) / kSs - cx, dy = y + (j + 0.5f) / kSs - cy;
                    a += dx * dx + dy * dy < r * r ? 1.0f : 0.0f;
                }
            a /= kSs * kSs;
            if (a > 0) p.Over(x, y, shaded.At(x, y), a);
        }
}

// One-pixel rays on the pixel grid: a smooth star would blur into a grey blob here.
void CrispSpark(Picture& p, int sx, int sy, int rays) {
    // Written without a bounds test, unlike the rays, so sx and sy must lie inside the picture.
    p.Light(sx, sy, kSparkWhite, 1);
    for (int k = 1; k <= rays; ++k) {
        // Stops short of 1, so the last pixel of a ray still shows: with rays = 3, t is 0.25, 0.5
        // and 0.75, and the weights are 0.825, 0.65 and 0.475.
        const float t = static_cast<float>(k) / (rays + 1);
        const Rgb c = Lerp(kSparkWhite, kSparkGold, 0.4f + 0.6f * t);
        for (auto [dx, dy] : {std::pair{k, 0}, {-k, 0}, {0, k}, {0, -k}})
            if (p.colour.Inside(sx + dx, sy + dy)) p.Light(sx + dx, sy + dy, c, 1 - t * 0.7f);
    }
    for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        if (p.colour.Inside(sx + dx, sy + dy)) p.Light(sx + dx, sy + dy, kSparkGold, 0.35f);
}

// A four-rayed flash with a glow, and shorter diagonal rays where there is room.
void SmoothSpark(Picture& p, Point at, float reach) {
    const int size = p.colour.Width();
    const float ray = std::max(0.5f, reach * 0.07f);
    const float glow = reach * 0.28f;
    constexpr int kSs = 3;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float s = 0;
            for (int j = 0; j < kSs; ++j)
                for (int i = 0; i < kSs; ++i) {
                    const float dx = x + (i + 0.5f) / kSs - at.x, dy = y + (j + 0.5f) / kSs - at.y;
                    const float ax = std::fabs(dx), ay = std::fabs(dy);
                    const float d2 = dx * dx + dy * dy;
                    float t = std::exp(-d2 / (glow * glow));
                    t += std::exp(-ax * ax / (ray * ray)) * Clamp01(1 - ay / reach) +
                         std::exp(-ay * ay / (ray * ray)) * Clamp01(1 - ax / reach);
                    // Diagonals: distance across and along the 45° lines.
                    const float u = std::fabs(dx + dy) * 0.7071f, v = std::fabs(dx - dy) * 0.7071f;
                    // u and v swap roles: the distance across one diagonal is the distance along
                    // the other. These rays have 0.6 of the strength and 0.45 of the reach.
                    t += 0.6f * (std::exp(-u * u / (ray * ray)) * Clamp01(1 - v / (reach * 0.45f)) +
                                 std::exp(-v * v / (ray * ray)) * Clamp01(1 - u / (reach * 0.45f)));
                    // Clamped per sample, since the terms pile up at the centre and would
                    // otherwise outweigh the darker samples of the same pixel.
                    s += Clamp01(t);
                }
            s /= kSs * kSs;
            // Squaring keeps white for the bright middle: s = 0.5 is only a quarter of the way
            // from gold to white.
            if (s > 0.004f) p.Light(x, y, Lerp(kSparkGold, kSparkWhite, s * s), s);
        }
}

// Distance to the nearest point of the segment; a and b must differ, since the squared length
// divides. From (0, 0) to (10, 0), the point (13, 4) has t = 1.3, clamped to 1, and the distance
// 5.
float SegmentDistance(float px, float py, Point a, Point b) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float t = Clamp01(((px - a.x) * vx + (py - a.y) * vy) / (vx * vx + vy * vy));
    return std::hypot(px - a.x - t * vx, py - a.y - t * vy);
}

// The bolt from the red ball's surface to the blue one's, in unit coordinates, its kinks
// from a fixed seed so every build draws the same.
std::vector<Point> BoltPath(const Layout& l) {
    const float dx = l.blue.x - l.ball.x, dy = l.blue.y - l.ball.y;
    const float length = std::hypot(dx, dy);
    const Point along{dx / length, dy / length}, across{-along.y, along.x};
    // Both ends lie a little inside the balls, so no gap shows between bolt and ball.
    const Point from{l.ball.x + along.x * l.radius * 0.92f, l.ball.y + along.y * l.radius * 0.92f};
    const Point to{l.blue.x - along.x * l.blueRadius * 0.85f,
                   l.blue.y - along.y * l.blueRadius * 0.85f};
    constexpr int kSteps = 7;
    // Started afresh on each call, so the PNG sizes and the SVG share one path. Adding, dropping
    // or reordering the Range calls below changes the bolt's shape.
    Rng rng(2024);
    std::vector<Point> path;
    for (int i = 0; i <= kSteps; ++i) {
        // At most 0.3 of a step either way, so the points stay in order: point 1 reaches 1.3 steps
        // at most, point 2 starts at 1.7.
        const float jitter = (i == 0 || i == kSteps) ? 0 : rng.Range(-0.3f, 0.3f);
        const float t = (static_cast<float>(i) + jitter) / kSteps;
        const float kink = (i == 0 || i == kSteps) ? 0 : rng.Range(-0.05f, 0.05f);
        path.push_back(
            {Lerp(from.x, to.x, t) + across.x * kink, Lerp(from.y, to.y, t) + across.y * kink});
    }
    return path;
}

void Bolt(Picture& p, const std::vector<Point>& unitPath) {
    const int size = p.colour.Width();
    std::vector<Point> path;
    for (const Point& u : unitPath) path.push_back({u.x * size, u.y * size});
    const float core = std::max(0.55f, size * 0.011f);
    const float glow = size * 0.045f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = 1e9f;
            for (size_t i = 1; i < path.size(); ++i)
                d = std::min(d, SegmentDistance(x + 0.5f, y + 0.5f, path[i - 1], path[i]));
            const float halo = 0.75f * std::exp(-d * d / (glow * glow));
            if (halo > 0.004f) p.Light(x, y, kBoltGlow, halo);
            const float c = Coverage(d - core);
            if (c > 0) p.Light(x, y, kBoltCore, c);
        }
}

}  // namespace

void DrawMenuIcon(int size, Canvas& icon, Mask& alpha) {
    Picture p{Canvas(size, size), Mask(size, size)};
    const float s = static_cast<float>(size);
    if (size < kBoltFrom) {
        // The ball on whole pixels, so its edge is as sharp on both sides.
        const float r = std::round(kSmall.radius * s);
        const float cx = std::round(kSmall.ball.x * s), cy = std::round(kSmall.ball.y * s);
        Ball(p, cx, cy, r, kRed);
        // Truncation picks the pixel the spark falls in: at size 32, about 24.5 and 7.5 become 24
        // and 7.
        const int sx = static_cast<int>(kSmall.spark.x * s);
        const int sy = static_cast<int>(kSmall.spark.y * s);
        CrispSpark(p, sx, sy, std::max(2, static_cast<int>(std::lround(s * 0.16f))));
    } else {
        const Layout& l = kLarge;
        Ball(p, l.ball.x * s, l.ball.y * s, l.radius * s, kRed);
        Ball(p, l.blue.x * s, l.blue.y * s, l.blueRadius * s, kBlue);
        // Comes after both balls: Over would dim the light where a ball covered it, while Light
        // adds to the balls.
        Bolt(p, BoltPath(l));
        SmoothSpark(p, {l.spark.x * s, l.spark.y * s}, s * 0.2f);
    }
    icon = Canvas(size, size);
    alpha = Mask(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float a = Clamp01(p.alpha.At(x, y));
            alpha.At(x, y) = a;
            if (a > 0) {
                // Turns premultiplied colour back into straight colour: 0.3 at alpha 0.5 becomes
                // 0.6. Where alpha is zero the pixel keeps the canvas's initial colour, and
                // nothing is divided by zero.
                const Rgb c = p.colour.At(x, y) * (1 / a);
                icon.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
            }
        }
}

std::string MenuIconSvg() {
    const Layout& l = kLarge;
    constexpr float k = 256;
    std::string bolt;
    for (const Point& u : BoltPath(l)) {
        char xy[32];
        std::snprintf(xy, sizeof xy, "%s%.1f,%.1f", bolt.empty() ? "" : " ", u.x * k, u.y * k);
        bolt += xy;
    }
    // snprintf cuts longer text at 4095 characters, so more markup may need a larger buffer. The
    // values after the format must keep the order of its placeholders: centre of the rays'
    // gradient, red ball, blue ball, the bolt twice, the flash, the star's start. The star starts
    // 4 left of and above the spark's centre, so its first tip is 51 above that centre, which is
    // the gradient's radius.
    char svg[4096];
    // Light from the upper left, as the pictures of the balls have it.
    std::snprintf(
        svg, sizeof svg,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <defs>\n"
        "    <radialGradient id=\"red\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\" fx=\"0.3\" fy=\"0.25\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffe0d8\"/>\n"
        "      <stop offset=\"0.22\" stop-color=\"#ff4a36\"/>\n"
        "      <stop offset=\"0.6\" stop-color=\"#cc130b\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#4a0402\"/>\n"
        "    </radialGradient>\n"
        "    <radialGradient id=\"blue\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\" fx=\"0.3\" fy=\"0.25\">\n"
        "      <stop offset=\"0\" stop-color=\"#e4f0ff\"/>\n"
        "      <stop offset=\"0.22\" stop-color=\"#5f9dff\"/>\n"
        "      <stop offset=\"0.6\" stop-color=\"#1f62d8\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#08204f\"/>\n"
        "    </radialGradient>\n"
        "    <radialGradient id=\"flash\">\n"
        "      <stop offset=\"0\" stop-color=\"#fffbe0\"/>\n"
        "      <stop offset=\"0.3\" stop-color=\"#ffd75a\" stop-opacity=\"0.8\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#ffc21f\" stop-opacity=\"0\"/>\n"
        "    </radialGradient>\n"
        "    <radialGradient id=\"rays\" gradientUnits=\"userSpaceOnUse\" cx=\"%.1f\" "
        "cy=\"%.1f\" r=\"51\">\n"
        "      <stop offset=\"0.1\" stop-color=\"#fffbe0\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#ffc21f\"/>\n"
        "    </radialGradient>\n"
        "    <filter id=\"glow\" x=\"-0.5\" y=\"-0.5\" width=\"2\" height=\"2\">\n"
        "      <feGaussianBlur stdDeviation=\"6\"/>\n"
        "    </filter>\n"
        "  </defs>\n"
        "  <circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"url(#red)\"/>\n"
        "  <circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"url(#blue)\"/>\n"
        "  <polyline points=\"%s\" fill=\"none\" stroke=\"#4f9bff\" stroke-width=\"14\" "
        "stroke-linejoin=\"round\" stroke-linecap=\"round\" filter=\"url(#glow)\"/>\n"
        "  <polyline points=\"%s\" fill=\"none\" stroke=\"#f2f6ff\" stroke-width=\"5\" "
        "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n"
        "  <circle cx=\"%.1f\" cy=\"%.1f\" r=\"26\" fill=\"url(#flash)\"/>\n"
        "  <path d=\"M %.1f %.1f l 4 -47 l 4 47 l 47 4 l -47 4 l -4 47 l -4 -47 l -47 -4 z\" "
        "fill=\"url(#rays)\"/>\n"
        "</svg>\n",
        l.spark.x * k, l.spark.y * k, l.ball.x * k, l.ball.y * k, l.radius * k, l.blue.x * k,
        l.blue.y * k, l.blueRadius * k, bolt.c_str(), bolt.c_str(), l.spark.x * k, l.spark.y * k,
        l.spark.x * k - 4, l.spark.y * k - 4);
    return svg;
}

bool WriteMenuIcons(const std::string& dir) {
    bool ok = true;
    for (const int size : kMenuIconSizes) {
        Canvas icon;
        Mask alpha;
        DrawMenuIcon(size, icon, alpha);
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        // Collects the result instead of returning early, so one failed size doesn't stop the
        // others from being written.
        ok &= WritePng(dir + "/" + name, icon, &alpha);
    }
    // Binary mode keeps plain line feeds on Windows too. The stream creates no directories, so dir
    // must exist.
    std::ofstream svg(dir + "/scalable.svg", std::ios::binary);
    svg << MenuIconSvg();
    return ok && svg.good();
}

}  // namespace art
