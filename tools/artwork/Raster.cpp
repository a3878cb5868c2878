/*
 * Draws and filters float pictures. Shapes are signed-distance functions, negative inside; FillSdf
 * samples one at pixel centres, turns the distance into coverage and mixes in the colour or mask
 * value. The two Blur overloads share BoxPass, which filters a single row or column through
 * accessors, so the same code serves masks and colours. Emboss derives shading from a height mask,
 * and ToBytes quantises a canvas.
 */
#include "tools/artwork/Raster.h"

namespace art {

// The box is clipped to the canvas, so callers may pass one that hangs over the edge. It also cuts
// the shape, so leave room for the soft rim, which reaches half a pixel outside the outline.
void FillSdf(Canvas& c, int x0, int y0, int x1, int y1,
             const std::function<float(float, float)>& sd, Rgb colour, float opacity) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.Width());
    y1 = std::min(y1, c.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float a = Coverage(sd(x + 0.5f, y + 0.5f));
            if (a > 0) c.Blend(x, y, colour, a * opacity);
        }
}

void FillSdf(Mask& m, const std::function<float(float, float)>& sd, float value) {
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) {
            const float a = Coverage(sd(x + 0.5f, y + 0.5f));
            // Moves towards `value` by the coverage, so overlaps stay in range: two half-covered
            // fills with 1 give 0.5, then 0.75. A value of 0 cuts a shape out.
            if (a > 0) m.At(x, y) = Lerp(m.At(x, y), value, a);
        }
}

float SdCircle(float px, float py, float cx, float cy, float r) {
    return std::hypot(px - cx, py - cy) - r;
}

float SdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation corrected by the gradient length: good enough for
    // mildly eccentric ellipses at one-pixel antialiasing.
    const float dx = (px - cx) / rx, dy = (py - cy) / ry;
    // k is 1 on the outline; dividing k - 1 by the gradient length g turns it into pixels. With
    // radii 10 and 5, a point 12 to the right has k = 1.2 and g = 0.1, giving 2. At the centre g
    // would be 0 / 0, hence the early return.
    const float k = std::sqrt(dx * dx + dy * dy);
    if (k == 0) return -std::min(rx, ry);
    const float gx = dx / rx, gy = dy / ry;
    const float g = std::sqrt(gx * gx + gy * gy) / k;
    return (k - 1) / g;
}

float SdSegment(float px, float py, float ax, float ay, float bx, float by, float r) {
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float len2 = bax * bax + bay * bay;
    // Clamping the projection gives round ends; a segment of zero length becomes a circle of
    // radius r.
    const float h = len2 > 0 ? Clamp01((pax * bax + pay * bay) / len2) : 0.0f;
    return std::hypot(pax - bax * h, pay - bay * h) - r;
}

float SdRoundBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    // Measures against the box shrunk by r, then subtracts r to round the corners, so r should not
    // exceed hw or hh.
    const float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdPolygon(float px, float py, const std::vector<float>& v) {
    const size_t n = v.size() / 2;
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        d = std::min(d, SdSegment(px, py, xi, yi, xj, yj, 0));
        // Counts edges crossed to the right of the point. The half-open test on y counts a shared
        // vertex once and skips horizontal edges, so yj - yi is never 0 in the division.
        if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi))
            inside = !inside;
    }
    return inside ? -d : d;
}

namespace {

template <typename T, typename Get, typename Set>
void BoxPass(int n, int radius, Get get, Set set, std::vector<T>& tmp) {
    // The line is copied first because `set` overwrites values the window still needs; n must be
    // at least 1.
    tmp.resize(n);
    for (int i = 0; i < n; ++i) tmp[i] = get(i);
    const float inv = 1.0f / (2 * radius + 1);
    T sum{};
    for (int i = -radius; i <= radius; ++i) sum = sum + tmp[std::clamp(i, 0, n - 1)];
    for (int i = 0; i < n; ++i) {
        set(i, sum * inv);
        // Slides the window by one sample, so the cost does not grow with the radius. Ends repeat
        // the edge value: radius 1 turns 0, 0, 3, 0 into 0, 1, 1, 1.
        sum = sum + tmp[std::min(i + radius + 1, n - 1)] - tmp[std::max(i - radius, 0)];
    }
}

}  // namespace

// Three passes reach 3 * radius pixels along each axis. A radius of 0 or less leaves the mask
// unchanged.
void Blur(Mask& m, int radius) {
    if (radius <= 0) return;
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m.Height(); ++y)
            BoxPass<float>(
                m.Width(), radius, [&](int i) { return m.At(i, y); },
                [&](int i, float v) { m.At(i, y) = v; }, tmp);
        for (int x = 0; x < m.Width(); ++x)
            BoxPass<float>(
                m.Height(), radius, [&](int i) { return m.At(x, i); },
                [&](int i, float v) { m.At(x, i) = v; }, tmp);
    }
}

void Blur(Canvas& c, int radius) {
    if (radius <= 0) return;
    std::vector<Rgb> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < c.Height(); ++y)
            BoxPass<Rgb>(
                c.Width(), radius, [&](int i) { return c.At(i, y); },
                [&](int i, Rgb v) { c.At(i, y) = v; }, tmp);
        for (int x = 0; x < c.Width(); ++x)
            BoxPass<Rgb>(
                c.Height(), radius, [&](int i) { return c.At(x, i); },
                [&](int i, Rgb v) { c.At(x, i) = v; }, tmp);
    }
}

Mask Emboss(const Mask& h, float strength) {
    Mask out(h.Width(), h.Height());
    const int w = h.Width(), hh = h.Height();
    // Border pixels stand in for their missing neighbours, so a flat height gives 0 right up to
    // the edge.
    auto at = [&](int x, int y) { return h.At(std::clamp(x, 0, w - 1), std::clamp(y, 0, hh - 1)); };
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = at(x + 1, y) - at(x - 1, y);
            const float dy = at(x, y + 1) - at(x, y - 1);
            // Light from the upper left: slopes facing it brighten.
            out.At(x, y) = std::clamp((-dx - dy) * 0.5f * strength, -1.0f, 1.0f);
        }
    return out;
}

std::vector<uint8_t> ToBytes(const Canvas& c) {
    // Rows are packed without padding, unlike those of Dib24.
    std::vector<uint8_t> out(static_cast<size_t>(c.Width()) * c.Height() * 3);
    size_t k = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgb p = c.At(x, y);
            out[k++] = ToByte(p.r);
            out[k++] = ToByte(p.g);
            out[k++] = ToByte(p.b);
        }
    return out;
}

}  // namespace art
