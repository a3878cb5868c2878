#include "platform/x11/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool X11DisplayReachable(std::string& name) {
    const char* variable = std::getenv("DISPLAY");
    name = variable ? variable : "";
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}
