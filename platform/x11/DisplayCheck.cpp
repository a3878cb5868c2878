/*
 * Keeps one Xlib connection in a file-wide pointer: later checks reuse it, and a failed attempt is
 * tried again.
 */
#include "platform/x11/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace {
Display* probe = nullptr;
}

bool X11DisplayReachable(std::string& name) {
    const char* variable = std::getenv("DISPLAY");
    name = variable ? variable : "";
    if (!probe) probe = XOpenDisplay(nullptr);
    return probe != nullptr;
}

void CloseDisplayProbe() {
    if (probe) XCloseDisplay(probe);
    probe = nullptr;
}
