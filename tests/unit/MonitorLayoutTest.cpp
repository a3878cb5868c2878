/*
 * Tests how MonitorLayout divides a set of monitors into one scene rectangle and the covers that
 * hide the rest. A single table of arrangements feeds both tests: the first compares against
 * rectangles written out by hand, the second ignores those covers and checks the geometric rule
 * itself. A new arrangement added to the table is therefore checked both ways.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <tuple>
#include <vector>

#include "app/MonitorLayout.h"

using Rect = MonitorLayout::Rect;
using Monitor = MonitorLayout::Monitor;

// gtest prints the rectangles of a failed comparison.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// Size handed to the layout for when no usable monitor is reported; the first two cases expect it
// as a scene at the origin.
constexpr int kFallbackWidth = 1024;
constexpr int kFallbackHeight = 768;

struct Case {
    const char* what;
    std::vector<Monitor> monitors;
    Rect scene;
    std::vector<Rect> covers;  // in any order
};

const Rect kPrimary{0, 0, 1920, 1080};

// The cases fix the order in which the scene is chosen: a non-empty monitor flagged primary, then
// the one at the origin, then the first. Covers are what the other monitors have beyond the scene:
// one spanning 1600 to 3520 beside a primary ending at 1920 leaves 1920 to 3520.
std::vector<Case> Cases() {
    return {
        {"none reported: the primary screen's size", {}, {0, 0, 1024, 768}, {}},
        {"only empty rectangles reported", {{{0, 0, 0, 0}, true}}, {0, 0, 1024, 768}, {}},
        {"one monitor", {{kPrimary, true}}, kPrimary, {}},
        {"a second one to the right",
         {{kPrimary, true}, {{1920, 0, 3200, 1024}, false}},
         kPrimary,
         {{1920, 0, 3200, 1024}}},
        {"the primary one listed last",
         {{{1920, 0, 3200, 1024}, false}, {kPrimary, true}},
         kPrimary,
         {{1920, 0, 3200, 1024}}},
        {"left of and above the primary one: negative coordinates",
         {{{-1280, -200, 0, 824}, false}, {kPrimary, true}, {{0, -1080, 1920, 0}, false}},
         kPrimary,
         {{-1280, -200, 0, 824}, {0, -1080, 1920, 0}}},
        {"three in a row",
         {{{-1920, 0, 0, 1080}, false}, {kPrimary, true}, {{1920, 0, 3840, 1080}, false}},
         kPrimary,
         {{-1920, 0, 0, 1080}, {1920, 0, 3840, 1080}}},
        {"a mirror of the primary one: nothing to cover",
         {{kPrimary, true}, {kPrimary, false}},
         kPrimary,
         {}},
        {"two mirrors of the second one: one cover",
         {{kPrimary, true}, {{1920, 0, 3840, 1080}, false}, {{1920, 0, 3840, 1080}, false}},
         kPrimary,
         {{1920, 0, 3840, 1080}}},
        {"a smaller monitor inside another's area: the larger cover only",
         {{kPrimary, true}, {{1920, 0, 2560, 480}, false}, {{1920, 0, 3840, 1080}, false}},
         kPrimary,
         {{1920, 0, 3840, 1080}}},
        {"overlapping the primary one: only the part beyond it",
         {{kPrimary, true}, {{1600, 0, 3520, 1080}, false}},
         kPrimary,
         {{1920, 0, 3520, 1080}}},
        {"a larger mirror holding the primary one: the band right and the band below",
         {{{0, 0, 1024, 768}, true}, {{0, 0, 1920, 1080}, false}},
         {0, 0, 1024, 768},
         {{0, 768, 1920, 1080}, {1024, 0, 1920, 768}}},
        {"a smaller mirror inside the primary one: nothing to cover",
         {{kPrimary, true}, {{0, 0, 1280, 720}, false}},
         kPrimary,
         {}},
        {"no monitor flagged primary: the one at the origin",
         {{{-1280, 0, 0, 1024}, false}, {kPrimary, false}},
         kPrimary,
         {{-1280, 0, 0, 1024}}},
        {"neither flagged nor at the origin: the first",
         {{{100, 0, 1380, 1024}, false}, {{1380, 0, 2660, 1024}, false}},
         {100, 0, 1380, 1024},
         {{1380, 0, 2660, 1024}}},
        {"two others overlapping each other: both covered, the overlap twice",
         {{kPrimary, true}, {{1920, 0, 3840, 1080}, false}, {{2880, 0, 4800, 1080}, false}},
         kPrimary,
         {{1920, 0, 3840, 1080}, {2880, 0, 4800, 1080}}},
        {"an empty rectangle flagged primary is passed over",
         {{{0, 0, 0, 0}, true}, {kPrimary, false}, {{1920, 0, 3840, 1080}, false}},
         kPrimary,
         {{1920, 0, 3840, 1080}}},
    };
}

bool Inside(const Rect& r, int x, int y) {
    // Right and bottom edges are exclusive, so x = 1920 belongs to the monitor that starts there
    // and not to the one that ends there. Neighbours thus share no pixel.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(MonitorLayoutTest, SceneOnThePrimaryMonitorAndOneCoverPerOtherArea) {
    for (const Case& c : Cases()) {
        const MonitorLayout layout(c.monitors, kFallbackWidth, kFallbackHeight);
        EXPECT_EQ(layout.Scene(), c.scene) << c.what;
        std::vector<Rect> got = layout.Covers();
        std::vector<Rect> want = c.covers;
        // Both lists are sorted by all four edges because the order of the covers is not part of
        // what the layout promises.
        const auto order = [](const Rect& a, const Rect& b) {
            return std::tie(a.left, a.top, a.right, a.bottom) <
                   std::tie(b.left, b.top, b.right, b.bottom);
        };
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got, want) << c.what;
    }
}

// Whatever the arrangement: every pixel of every monitor shows the scene or a cover, no
// cover hides a pixel of the scene, and none lies off the monitors; checked cell by cell
// of the grid all the edges make.
TEST(MonitorLayoutTest, CoversAreExactlyTheMonitorsOffTheScene) {
    for (const Case& c : Cases()) {
        const MonitorLayout layout(c.monitors, kFallbackWidth, kFallbackHeight);
        // The edges cut the plane into cells in which no rectangle begins or ends, so testing a
        // cell's top left corner settles the whole cell. For a 1024x768 primary inside a 1920x1080
        // mirror, xs is 0, 1024, 1920 and ys is 0, 768, 1080: (0,0) lies on the scene, while
        // (1024,0), (0,768) and (1024,768) each need a cover.
        std::set<int> xs, ys;
        for (const Monitor& m : c.monitors) {
            xs.insert({m.rect.left, m.rect.right});
            ys.insert({m.rect.top, m.rect.bottom});
        }
        for (const Rect& r : layout.Covers()) {
            EXPECT_FALSE(r.Empty()) << c.what;
            xs.insert({r.left, r.right});
            ys.insert({r.top, r.bottom});
        }
        for (int x : xs) {
            for (int y : ys) {
                // Only zero or more than zero matters, since two overlapping monitors may both be
                // covered in full and count a shared cell twice.
                int covering = 0;
                for (const Rect& r : layout.Covers()) covering += Inside(r, x, y) ? 1 : 0;
                const bool onScene = Inside(layout.Scene(), x, y);
                const bool onMonitor = std::any_of(
                    c.monitors.begin(), c.monitors.end(),
                    [&](const Monitor& m) { return !m.rect.Empty() && Inside(m.rect, x, y); });
                // The equality works in both directions: an uncovered monitor cell fails, and so
                // does a cover over the scene or off the monitors. Points on the outermost right
                // or bottom edge must come out as uncovered.
                EXPECT_EQ(covering > 0, onMonitor && !onScene) << c.what << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
