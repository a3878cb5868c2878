#include "scene/FramePacer.h"

#include <algorithm>

namespace {

constexpr int64_t kSecond = 1000000000;

}  // namespace

int64_t FramePacer::Period(int delayMicroseconds, int maxFps, int width, int height) {
    int64_t period = std::max<int64_t>(delayMicroseconds, 0) * 1000;
    if (maxFps > 0) period = std::max(period, (kSecond + maxFps - 1) / maxFps);
    const int64_t pixels = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
    if (pixels < kThumbnailPixels)
        period = std::max<int64_t>(period, (kSecond + kThumbnailFps - 1) / kThumbnailFps);
    return period;
}

void FramePacer::SetPeriod(int64_t periodNs) {
    period_ = std::max<int64_t>(periodNs, 0);
    started_ = false;
}

int64_t FramePacer::FrameStarted(int64_t now) {
    if (period_ == 0) return now;
    // A wake-up a little late keeps the grid; a frame more than a quarter period behind
    // it (a slow frame, a pause, a hidden window) or far ahead of it starts a new one.
    const int64_t late = now - next_;
    if (!started_ || late > period_ / 4 || late < -period_) next_ = now;
    started_ = true;
    next_ += period_;
    return next_;
}
