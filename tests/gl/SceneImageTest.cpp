#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "objects/Title.h"
#include "render/GLHeaders.h"
#include "tests/gl/SceneFixture.h"

// Whole frames of the default scene, compared with the same scene rendered without one
// part: where the pictures differ is where that part shows.

namespace {

constexpr int kW = 320, kH = 180;
constexpr uint32_t kSeed = 99;

using Pixels = std::vector<uint8_t>;
using Point = std::array<double, 2>;

// Frames of the default scene; `remove` takes a part away before the first frame.
std::vector<Pixels> Render(const std::function<void(Scene&)>& remove, int frames, double ms) {
    SceneHarness h(kW, kH, kSeed);
    if (remove) remove(*h.scene);
    std::vector<Pixels> out;
    for (int i = 0; i < frames; ++i) out.push_back(h.Frame(ms));
    return out;
}

// Scene points through the camera alone (the first frame has no turn or translation),
// in top-down pixel coordinates.
std::vector<Point> Project(const std::vector<std::array<double, 3>>& points) {
    OffscreenSurface surface(kW, kH);
    EXPECT_TRUE(surface.CreateAndBind());
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, static_cast<double>(kW) / kH, 1, 3000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -250, 150, 0, 0, 0, 0, 0, 1);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<Point> out;
    for (const auto& p : points) {
        GLdouble x, y, z;
        gluProject(p[0], p[1], p[2], model, projection, viewport, &x, &y, &z);
        out.push_back({x, kH - y});
    }
    return out;
}

// Inside a convex polygon given in order (either winding), grown by `margin` pixels.
bool Inside(const std::vector<Point>& poly, double x, double y, double margin) {
    int sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point& a = poly[i];
        const Point& b = poly[(i + 1) % poly.size()];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        const double cross = (ex * (y - a[1]) - ey * (x - a[0])) / std::hypot(ex, ey);
        if (std::abs(cross) <= margin) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

int Difference(const Pixels& a, const Pixels& b, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
}

struct Split {
    int changedOutside = 0;
    double meanInside = 0;  // mean difference over the core of the region
};

// Compares two frames against a region: outside it (grown by 2 pixels) they must agree;
// `core` selects the pixels whose mean difference is reported.
Split Compare(const Pixels& a, const Pixels& b, const std::vector<Point>& region,
              const std::function<bool(double, double)>& core) {
    Split s;
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const int d = Difference(a, b, x, y);
            if (!Inside(region, cx, cy, 2.0)) {
                s.changedOutside += d > 0;
            } else if (core(cx, cy)) {
                s.meanInside += d;
                ++n;
            }
        }
    if (n) s.meanInside /= n;
    return s;
}

// Andrew's monotone chain; the slab's eight corners give its outline on screen.
std::vector<Point> ConvexHull(std::vector<Point> points) {
    std::sort(points.begin(), points.end());
    std::vector<Point> hull(2 * points.size());
    auto turn = [](const Point& o, const Point& a, const Point& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// The panel: 140 x 140 in the x-z plane, leaned back 30 degrees about x.
std::vector<Point> TitlePanel() {
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    std::vector<std::array<double, 3>> corners;
    for (const auto& [x, z] : {std::pair{-70.0, -70.0}, {70.0, -70.0}, {70.0, 70.0}, {-70.0, 70.0}})
        corners.push_back({x, z * s, z * c});
    return Project(corners);
}

}  // namespace

TEST(SceneImage, FirstFrameShowsTheTitlePanelInTheMiddle) {
    const Pixels with = Render(nullptr, 1, 0)[0];
    const Pixels without = Render([](Scene& s) { s.title.reset(); }, 1, 0)[0];
    const auto panel = TitlePanel();
    // The panel straddles the centre of the picture.
    EXPECT_TRUE(Inside(panel, kW / 2.0, kH / 2.0, 0));
    const Split split = Compare(with, without, panel, [](double x, double y) {
        return std::abs(x - kW / 2.0) < 12 && std::abs(y - kH / 2.0) < 8;
    });
    EXPECT_EQ(split.changedOutside, 0);
    EXPECT_GT(split.meanInside, 60);
}

TEST(SceneImage, FloorCoversTheMiddleAndTheSkyTheRest) {
    auto noTitle = [](Scene& s) { s.title.reset(); };
    const Pixels scene = Render(noTitle, 1, 0)[0];
    const Pixels noFloor = Render(
        [&](Scene& s) {
            noTitle(s);
            s.floor.reset();
        },
        1, 0)[0];
    const Pixels noSky = Render(
        [&](Scene& s) {
            noTitle(s);
            s.background.reset();
        },
        1, 0)[0];

    // The slab with its side faces hanging 10 below the plane (mirrored pass).
    const auto top = Project({{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}});
    std::vector<std::array<double, 3>> corners;
    for (double z : {0.0, -10.0})
        for (double x : {-100.0, 100.0})
            for (double y : {-100.0, 100.0}) corners.push_back({x, y, z});
    const auto hull = ConvexHull(Project(corners));
    const Split floor = Compare(scene, noFloor, hull, [&](double x, double y) {
        return Inside(top, x, y, 0) && std::abs(x - kW / 2.0) < 40 && std::abs(y - kH / 2.0) < 15;
    });
    EXPECT_EQ(floor.changedOutside, 0);
    EXPECT_GT(floor.meanInside, 30);

    // Above the floor's far edge there is only sky: lit in the scene, black without it.
    const double farEdge = std::min(top[2][1], top[3][1]);
    const Rgb sky = MeanColour(scene, kW, 0, 0, kW, static_cast<int>(farEdge) - 4);
    const Rgb none = MeanColour(noSky, kW, 0, 0, kW, static_cast<int>(farEdge) - 4);
    EXPECT_GT(sky.r + sky.g + sky.b, 60);
    EXPECT_LT(none.r + none.g + none.b, (sky.r + sky.g + sky.b) / 4);
}

// The mirrored pass is cut to the floor's box and, inside it, to the slab; what it loses
// must be what the floor's sides and the sky cover anyway. Half-second frames turn the
// camera through most of a circle.
TEST(SceneImage, CuttingTheMirroredPassToTheFloorChangesNoPixel) {
    for (const int balls : {8, 50}) {
        SCOPED_TRACE(balls);
        auto frames = [&](bool trim) {
            SceneHarness h(kW, kH, kSeed, [&](Scene& s) {
                s.settings.ballCount = balls;
                s.trimMirroredPass = trim;
            });
            std::vector<Pixels> out;
            for (int i = 0; i < 24; ++i) out.push_back(h.Frame(500));
            return out;
        };
        const auto cut = frames(true);
        const auto whole = frames(false);
        for (size_t i = 0; i < cut.size(); ++i) {
            int differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differing += Difference(cut[i], whole[i], x, y) > 0;
            EXPECT_EQ(differing, 0) << "frame " << i;
        }
    }
}

TEST(SceneImage, TitleIsGoneOnceItHasFaded) {
    // Frames of a quarter second: opaque through 5 s, dead at 18 s, deleted the frame after.
    const auto with = Render(nullptr, 81, 250);
    const auto without = Render([](Scene& s) { s.title.reset(); }, 81, 250);
    auto differing = [&](int frame) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += Difference(with[frame], without[frame], x, y) > 0;
        return n;
    };
    EXPECT_GT(differing(20), 500);  // still fully shown
    EXPECT_EQ(differing(76), 0);
    EXPECT_EQ(differing(80), 0);
}

// A compositor blends a window's pixels by their alpha: every presented pixel, of the
// start-up console and of the frames, is opaque. The frames turn the camera so that
// balls, particles, bolts and the floor all pass over the picture.
TEST(SceneImage, EveryPresentedPixelIsOpaque) {
    auto translucent = [](const Pixels& px) {
        int n = 0;
        for (size_t i = 3; i < px.size(); i += 4) n += px[i] != 255;
        return n;
    };
    SceneHarness h(
        kW, kH, kSeed,
        [](Scene& s) {
            s.settings.ballCount = 20;
            s.settings.verbose = true;
        },
        false);
    EXPECT_EQ(translucent(h.surface.ReadPixels()), 0) << "start-up console";
    h.scene->Resize(kW, kH);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(translucent(h.Frame(250)), 0) << "frame " << i;
}
