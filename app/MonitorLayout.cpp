#include "app/MonitorLayout.h"

#include <algorithm>

namespace {

using Rect = MonitorLayout::Rect;
using Monitor = MonitorLayout::Monitor;

bool HoldsOrigin(const Rect& rect) {
    return rect.left <= 0 && rect.top <= 0 && rect.right > 0 && rect.bottom > 0;
}

// The primary monitor as flagged; a system that flags none still puts it at the origin.
const Monitor* FindPrimary(std::span<const Monitor> monitors) {
    const Monitor* atOrigin = nullptr;
    const Monitor* first = nullptr;
    for (const Monitor& monitor : monitors) {
        if (monitor.rect.Empty()) continue;
        if (monitor.primary) return &monitor;
        if (!atOrigin && HoldsOrigin(monitor.rect)) atOrigin = &monitor;
        if (!first) first = &monitor;
    }
    return atOrigin ? atOrigin : first;
}

}  // namespace

MonitorLayout::MonitorLayout(std::span<const Monitor> monitors, int primaryWidth,
                             int primaryHeight) {
    const Monitor* primary = FindPrimary(monitors);
    scene_ = primary ? primary->rect : Rect{0, 0, primaryWidth, primaryHeight};
    for (const Monitor& monitor : monitors) {
        const Rect& r = monitor.rect;
        if (r.Empty()) continue;
        const Rect cut{std::max(r.left, scene_.left), std::max(r.top, scene_.top),
                       std::min(r.right, scene_.right), std::min(r.bottom, scene_.bottom)};
        if (cut.Empty()) {
            AddCover(r);
            continue;
        }
        // A cover over the scene's window would hide the part of the picture it overlaps
        // (both are topmost): only what lies outside the primary monitor is covered, in
        // bands above, below, left and right of the overlap.
        AddCover({r.left, r.top, r.right, cut.top});
        AddCover({r.left, cut.bottom, r.right, r.bottom});
        AddCover({r.left, cut.top, cut.left, cut.bottom});
        AddCover({cut.right, cut.top, r.right, cut.bottom});
    }
}

void MonitorLayout::AddCover(const Rect& rect) {
    if (rect.Empty()) return;
    // Mirrored monitors report one place: one window there is enough.
    for (const Rect& cover : covers_)
        if (cover.Contains(rect)) return;
    std::erase_if(covers_, [&rect](const Rect& cover) { return rect.Contains(cover); });
    covers_.push_back(rect);
}
