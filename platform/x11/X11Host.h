#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

// The preview's host window, seen through the toolkit's own X connection (QWindow's
// foreign windows report no size and no destruction).
namespace x11host {

// The toolkit's X connection; null without one.
_XDisplay* QtDisplay();
// Runs requests about a window that may be gone without Xlib ending the process: false
// when they fail or the server reports an error.
bool Trapped(_XDisplay* display, const std::function<bool()>& requests);

// Size of the window from the X server; nothing when no such window exists.
std::optional<QSize> WindowSize(uint32_t window);
// The window exists and can be drawn in (not InputOnly).
bool Drawable(uint32_t window);
// The name of the X display the toolkit talks to, as DISPLAY gives it; empty without one.
std::string DisplayName();
// False while the display's power management has the monitors in standby, suspend or
// off; true when they are on or the server has no power management.
bool MonitorsOn();
// The monitors in the screen's pixels, as RandR or Xinerama tells them, whichever knows
// more: a Xinerama server (Xephyr, Xnest, some drivers) may report one RandR monitor for
// several heads. Empty without a connection.
std::vector<QRect> Monitors();

}  // namespace x11host
