#pragma once

#include <cstdint>

// When the next frame may start, on a steady clock in nanoseconds. Frames keep to a grid
// one period apart, so a late wake-up does not shift every later frame, and a frame that
// starts well behind the grid starts a new one instead of catching up in a burst.
class FramePacer {
public:
    // A settings tool's thumbnail (XScreenSaver's, MATE's and GNOME's previews are a few
    // hundred pixels across, the smallest 1 x 1) shows no more than this many frames:
    // nobody can tell more apart at that size, and each frame costs the whole scene's
    // physics and geometry however few pixels it covers.
    static constexpr int64_t kThumbnailPixels = 320 * 240;
    static constexpr int kThumbnailFps = 30;

    // The shortest time from one frame's start to the next: the longest of the delay,
    // a frame at maxFps (rounded up, so the rate stays at or below it) and, for a
    // window of fewer than kThumbnailPixels, a frame at kThumbnailFps. 0: no limit.
    static int64_t Period(int delayMicroseconds, int maxFps, int width, int height);

    // A new period; the next frame starts a new grid.
    void SetPeriod(int64_t periodNs);
    int64_t period() const { return period_; }

    // A frame starts at `now`: returns the earliest start of the next one (`now` itself
    // without a limit).
    int64_t FrameStarted(int64_t now);

private:
    int64_t period_ = 0;
    int64_t next_ = 0;
    bool started_ = false;
};
