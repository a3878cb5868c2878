/*
 * Decides what a key, focus, close or mouse event means for the saver and leaves acting on it to
 * the caller; only mouse travel is remembered between calls.
 */
#include "app/InputRules.h"

#include <cmath>

namespace input {

KeyAction OnKeyDown(int virtualKey, bool fullScreen) {
    if (virtualKey == kKeyP) return KeyAction::TogglePause;
    if (virtualKey == kKeyF) return KeyAction::ToggleStatistics;
    return fullScreen ? KeyAction::Close : KeyAction::None;
}

KeyAction OnSystemKey(bool fullScreen) { return fullScreen ? KeyAction::Close : KeyAction::None; }

KeyAction OnFocusLost(bool fullScreen) { return fullScreen ? KeyAction::Close : KeyAction::None; }

bool SwallowCloseRequest(bool fullScreen) { return fullScreen; }

// Adds up the distance between successive messages; the first one only sets the origin. Outside
// full screen the sum still grows but never closes.
bool MouseRule::OnMouseMove(float x, float y, double nowMs, bool fullScreen) {
    if (!started_) {
        started_ = true;
        lastX_ = x;
        lastY_ = y;
        windowStart_ = nowMs;
    }
    const double dx = static_cast<double>(x) - lastX_;
    const double dy = static_cast<double>(y) - lastY_;
    travelled_ += std::sqrt(dx * dx + dy * dy);
    lastX_ = x;
    lastY_ = y;
    if (nowMs >= windowStart_ + kWindowMs) {
        // The distance of this message opens the new window without counting.
        windowStart_ = nowMs;
        travelled_ = 0;
        return false;
    }
    // Moves of 300 and 200 pixels make exactly 500 and do not close yet.
    return travelled_ > kLimitPixels && fullScreen;
}

void MouseRule::MoveOrigin(float x, float y) {
    // The travel so far is kept, but the jump between two windows' coordinates does not count.
    lastX_ = x;
    lastY_ = y;
}

}  // namespace input
