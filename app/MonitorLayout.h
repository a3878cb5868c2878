#pragma once

#include <span>
#include <vector>

// Where the full-screen saver's windows go on a desktop of several monitors: the scene on
// the primary one, black over every part of the others the scene does not already hide.
// Monitors may lie left of or above the primary one, mirror it or each other, or overlap.
class MonitorLayout {
public:
    // Virtual-screen pixels, right and bottom exclusive, as the system reports monitors.
    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;

        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
        bool Empty() const { return right <= left || bottom <= top; }
        bool Contains(const Rect& other) const {
            return left <= other.left && top <= other.top && right >= other.right &&
                   bottom >= other.bottom;
        }
        bool operator==(const Rect&) const = default;
    };
    struct Monitor {
        Rect rect;
        bool primary = false;
    };

    // `primaryWidth` × `primaryHeight` at the origin stands in for the primary monitor
    // when the system reports none.
    MonitorLayout(std::span<const Monitor> monitors, int primaryWidth, int primaryHeight);

    // The scene's window: the primary monitor.
    const Rect& Scene() const { return scene_; }
    // One black cover each, none of them inside another or overlapping the scene.
    const std::vector<Rect>& Covers() const { return covers_; }

private:
    void AddCover(const Rect& rect);

    Rect scene_;
    std::vector<Rect> covers_;
};
