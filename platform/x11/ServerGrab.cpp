#include "platform/x11/ServerGrab.h"

#include "platform/x11/X11Host.h"

// Xlib's macros (None, Bool, Status) break Qt headers included after it.
#include <X11/Xlib.h>

namespace x11host {

ServerGrab::ServerGrab() {
    if (Display* display = QtDisplay()) XGrabServer(display);
}

ServerGrab::~ServerGrab() {
    if (Display* display = QtDisplay()) {
        XUngrabServer(display);
        XFlush(display);
    }
}

}  // namespace x11host
