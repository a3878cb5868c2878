#include "tools/artwork/Ball.h"

#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

Vec Normalize(Vec v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// View frame: x right, y down, z towards the viewer. Object frame: the view point
// turned back by pitch about x, then by yaw about the pole.
Vec ToObject(Vec n, float yaw, float pitch) {
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const Vec a{n.x, n.y * cp - n.z * sp, n.y * sp + n.z * cp};
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    return {a.x * cy - a.y * sy, a.x * sy + a.y * cy, a.z};
}

// Distance of a point of the unit sphere to the nearest meridian or parallel, in radians.
float WireDistance(const Vec& p) {
    const float lon = std::atan2(p.y, p.x);
    const float lat = std::asin(std::clamp(p.z, -1.0f, 1.0f));
    const float step = kPi / 6;
    const float dl = std::fabs(std::remainder(lon, step)) * std::cos(lat);
    const float dp = std::fabs(std::remainder(lat, step));
    return std::min(dl, dp);
}

}  // namespace

void LonLat(const Vec& p, float& u, float& v) {
    u = std::atan2(p.y, p.x) / (2 * kPi) + 0.5f;
    v = std::asin(std::clamp(p.z, -1.0f, 1.0f)) / kPi + 0.5f;
}

Rgb SampleWrapped(const Canvas& tex, float u, float v) {
    const float x = u * tex.Width() - 0.5f;
    const float y = (1 - v) * tex.Height() - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        const int w = tex.Width();
        return tex.Get(((i % w) + w) % w, j);
    };
    return Lerp(Lerp(at(x0, y0), at(x0 + 1, y0), fx), Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx),
                fy);
}

void DrawBall(Canvas& c, float cx, float cy, float r, const BallLook& look) {
    const Vec light = Normalize({-0.55f, -0.65f, 0.75f});
    const Vec half = Normalize({light.x, light.y, light.z + 1});
    const int x0 = static_cast<int>(std::floor(cx - r - 1)),
              x1 = static_cast<int>(std::ceil(cx + r + 1));
    const int y0 = static_cast<int>(std::floor(cy - r - 1)),
              y1 = static_cast<int>(std::ceil(cy + r + 1));
    constexpr int kSs = 4;
    const float wireHalf = 0.7f / r;  // about one pixel wide lines
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!c.Inside(x, y)) continue;
            const Rgb under = c.At(x, y);
            Rgb sum{};
            float cover = 0;
            for (int sj = 0; sj < kSs; ++sj)
                for (int si = 0; si < kSs; ++si) {
                    const float px = (x + (si + 0.5f) / kSs - cx) / r;
                    const float py = (y + (sj + 0.5f) / kSs - cy) / r;
                    const float d2 = px * px + py * py;
                    if (d2 >= 1) {
                        sum = sum + under;
                        continue;
                    }
                    const Vec n{px, py, std::sqrt(1 - d2)};
                    Rgb col;
                    if (look.wire) {
                        // Back lines first, seen through the globe, then the front ones.
                        const Vec back{px, py, -n.z};
                        const float fb = WireDistance(ToObject(back, look.yaw, look.pitch));
                        const float ff = WireDistance(ToObject(n, look.yaw, look.pitch));
                        const Rgb base = look.surface(ToObject(n, look.yaw, look.pitch));
                        col = under;
                        if (fb < wireHalf * 1.4f / std::max(n.z, 0.25f))
                            col = Lerp(col, base * 0.45f, 0.8f);
                        if (ff < wireHalf * 1.4f / std::max(n.z, 0.25f)) {
                            const float dif = std::max(0.0f, Dot(n, light));
                            const float highlight =
                                std::pow(std::max(0.0f, Dot(n, half)), look.shininess);
                            col = base * (look.ambient + 0.35f + look.diffuse * 0.6f * dif) +
                                  Grey(look.specular * highlight);
                        }
                    } else {
                        const Rgb base = look.surface(ToObject(n, look.yaw, look.pitch));
                        const float dif = std::max(0.0f, Dot(n, light));
                        const float highlight =
                            std::pow(std::max(0.0f, Dot(n, half)), look.shininess);
                        // Light bouncing up from the ground softens the dark side.
                        const float bounce = 0.12f * std::max(0.0f, n.y);
                        col = base * (look.ambient + look.diffuse * dif + bounce) +
                              Grey(look.specular * highlight);
                    }
                    if (look.glow > 0) {
                        const float rim = std::pow(1 - n.z, 2.0f);
                        col = col + Rgb{1.0f, 0.85f, 0.45f} * (rim * 0.9f * look.glow) +
                              Grey(0.12f * look.glow);
                    }
                    col = Lerp(col, Grey(Luma(col)), 1 - look.saturation);
                    col = Lerp(col, under, look.fade);
                    sum = sum + col;
                    cover += 1;
                }
            if (cover > 0) c.At(x, y) = sum * (1.0f / (kSs * kSs));
        }
}

void DrawBallShadow(Canvas& c, float cx, float cy, float r, float strength) {
    Mask m(static_cast<int>(r * 3) + 8, static_cast<int>(r * 1.6f) + 8);
    const float mx = m.Width() / 2.0f, my = m.Height() / 2.0f;
    FillSdf(m, [&](float x, float y) { return SdEllipse(x, y, mx, my, r * 0.95f, r * 0.42f); });
    Blur(m, std::max(1, static_cast<int>(r * 0.18f)));
    const int ox = static_cast<int>(std::lround(cx - mx)),
              oy = static_cast<int>(std::lround(cy - my));
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (c.Inside(ox + x, oy + y))
                c.At(ox + x, oy + y) = c.At(ox + x, oy + y) * (1 - strength * m.At(x, y));
}

void DrawHalo(Canvas& c, float cx, float cy, float r, float reach, Rgb colour, float strength) {
    reach = std::max(reach, 1.0f);
    const int x0 = static_cast<int>(cx - r - reach) - 1, x1 = static_cast<int>(cx + r + reach) + 1;
    const int y0 = static_cast<int>(cy - r - reach) - 1, y1 = static_cast<int>(cy + r + reach) + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d < r * 0.85f || d > r + reach) continue;
            const float t = d < r ? Smoothstep(r * 0.85f, r, d) : 1 - Smoothstep(r, r + reach, d);
            c.Add(x, y, colour * (strength * t));
        }
}

}  // namespace art
