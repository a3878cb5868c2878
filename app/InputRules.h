#pragma once

// The saver window's input rules, free of any window system so they can be tested.

namespace input {

// Virtual-key codes of the steering keys.
constexpr int kKeyP = 0x50;
constexpr int kKeyF = 0x46;

enum class KeyAction { None, TogglePause, ToggleStatistics, Close };

// A plain key press (no Alt): P and F steer in both modes; any other key closes the
// full-screen saver.
KeyAction OnKeyDown(int virtualKey, bool fullScreen);
// System keys (anything with Alt, F10) and loss of focus: close in full screen only.
KeyAction OnSystemKey(bool fullScreen);
KeyAction OnFocusLost(bool fullScreen);
// Window-manager close and screen-save requests: swallowed in full screen.
bool SwallowCloseRequest(bool fullScreen);

// Mouse travel within one-second measuring windows. One instance per process.
class MouseRule {
public:
    static constexpr double kWindowMs = 1000;
    static constexpr double kLimitPixels = 500;

    // One mouse message at (x, y) client coordinates at time nowMs. True: close.
    bool OnMouseMove(float x, float y, double nowMs, bool fullScreen);
    // The pointer is now in coordinates of another window: its next message is measured
    // from (x, y), within the same measuring window.
    void MoveOrigin(float x, float y);

    double Travelled() const { return travelled_; }

private:
    bool started_ = false;
    float lastX_ = 0, lastY_ = 0;
    double windowStart_ = 0;
    double travelled_ = 0;
};

}  // namespace input
