#include <gtest/gtest.h>

#include <vector>

#include "scene/FramePacer.h"

namespace {

constexpr int64_t kMs = 1000000;

}  // namespace

TEST(FramePacer, PeriodIsTheStrictestOfDelayCapAndThumbnail) {
    struct Case {
        int delay, maxFps, width, height;
        int64_t period;
    } cases[] = {
        {0, 0, 1920, 1080, 0},               // the default: no limit
        {100000, 0, 1920, 1080, 100 * kMs},  // XScreenSaver's delay
        {20000, 0, 800, 600, 20 * kMs},      //
        {0, 30, 1920, 1080, 33333334},       // rounded up: never above 30 a second
        {0, 60, 1920, 1080, 16666667},       //
        {0, 1000, 1920, 1080, kMs},          //
        {20000, 30, 1920, 1080, 33333334},   // both: the longer wins
        {50000, 30, 1920, 1080, 50 * kMs},   //
        {0, 0, 1, 1, 33333334},              // a thumbnail: 30 a second at most
        {0, 0, 319, 240, 33333334},          //
        {0, 0, 320, 240, 0},                 // from 320 x 240 on, as asked
        {0, 0, 4000, 20, 0},                 // a wide strip is no thumbnail
        {0, 0, 0, 0, 33333334},              // no size yet
        {0, 60, 200, 150, 33333334},         // a thumbnail also under a looser cap
        {100000, 0, 200, 150, 100 * kMs},    // and a stricter one wins
        {-5, -1, 1920, 1080, 0},             // nonsense is no limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::Period(c.delay, c.maxFps, c.width, c.height), c.period)
            << c.delay << " " << c.maxFps << " " << c.width << "x" << c.height;
}

// Frame starts at the given times (ms) with a 10 ms period; each returns the next deadline.
TEST(FramePacer, DeadlinesKeepToAGridAndNeverBurst) {
    struct Case {
        const char* what;
        std::vector<double> starts;
        std::vector<double> deadlines;
    } cases[] = {
        {"on time", {0, 10, 20, 30}, {10, 20, 30, 40}},
        // Late wake-ups do not push the later frames back.
        {"a little late", {0, 10.5, 22, 30.1}, {10, 20, 30, 40}},
        // Behind by more than a quarter period: a new grid, not two frames in a row.
        {"slow frame", {0, 10, 27, 37}, {10, 20, 37, 47}},
        {"long stall", {0, 500, 510}, {10, 510, 520}},
        // Early (an expose drew a frame): the grid stays, the gap grows.
        {"early", {0, 8, 20}, {10, 20, 30}},
        {"far ahead", {100, 50}, {110, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        pacer.SetPeriod(10 * kMs);
        ASSERT_EQ(c.starts.size(), c.deadlines.size());
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(pacer.FrameStarted(static_cast<int64_t>(c.starts[i] * kMs)),
                      static_cast<int64_t>(c.deadlines[i] * kMs))
                << "frame " << i;
    }
}

TEST(FramePacer, NoLimitStartsAtOnceAndANewPeriodStartsANewGrid) {
    FramePacer pacer;
    EXPECT_EQ(pacer.FrameStarted(5 * kMs), 5 * kMs);
    EXPECT_EQ(pacer.FrameStarted(6 * kMs), 6 * kMs);
    pacer.SetPeriod(10 * kMs);
    EXPECT_EQ(pacer.FrameStarted(7 * kMs), 17 * kMs);
    pacer.SetPeriod(20 * kMs);
    EXPECT_EQ(pacer.FrameStarted(9 * kMs), 29 * kMs);
    pacer.SetPeriod(0);
    EXPECT_EQ(pacer.FrameStarted(10 * kMs), 10 * kMs);
}
