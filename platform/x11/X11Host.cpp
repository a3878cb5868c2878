/*
 * Answers questions about the display and about windows of other clients over Qt's own X
 * connection. Each query gets the connection from QtDisplay and has a fallback when there is none.
 * Those that name a window go through Trapped, since the window can vanish at any moment.
 */
#include "platform/x11/X11Host.h"

// clang-format off
#include <QCoreApplication>
#include <QGuiApplication>
// Xlib's macros (None, Bool, Status) break Qt headers included after it.
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/dpms.h>
#include <xcb/xproto.h>
// clang-format on

namespace x11host {
namespace {

// Shared by the whole process, like Xlib's handler itself; Trapped zeroes it on entry, so calls to
// it must not be nested.
int ignoredErrors = 0;
int IgnoreError(Display*, XErrorEvent*) {
    ++ignoredErrors;
    return 0;
}

}  // namespace

Display* QtDisplay() {
    // Null before the application object exists, and also when Qt runs on a platform other than
    // X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool Trapped(Display* display, const std::function<bool()>& requests) {
    // Lets errors of Qt's earlier requests reach the handler in place now. The second sync does
    // the same for our own before that handler returns.
    XSync(display, False);
    ignoredErrors = 0;
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const bool ok = requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok && ignoredErrors == 0;
}

std::string DisplayName() {
    Display* display = QtDisplay();
    const char* name = display ? DisplayString(display) : nullptr;
    return name ? name : "";
}

bool MonitorsOn() {
    Display* display = QtDisplay();
    int event = 0, error = 0;
    // Whatever cannot be found out counts as on.
    if (!display || !DPMSQueryExtension(display, &event, &error) || !DPMSCapable(display))
        return true;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled)) return true;
    // With power management disabled the level does not matter.
    return !enabled || level == DPMSModeOn;
}

std::vector<QRect> Monitors() {
    std::vector<QRect> randr, xinerama;
    Display* display = QtDisplay();
    if (!display) return {};
    int count = 0;
    // True asks for active monitors only.
    if (XRRMonitorInfo* monitors =
            XRRGetMonitors(display, DefaultRootWindow(display), True, &count)) {
        for (int i = 0; i < count; ++i)
            randr.emplace_back(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
        XRRFreeMonitors(monitors);
    }
    int event = 0, error = 0;
    if (XineramaQueryExtension(display, &event, &error) && XineramaIsActive(display)) {
        if (XineramaScreenInfo* heads = XineramaQueryScreens(display, &count)) {
            for (int i = 0; i < count; ++i)
                xinerama.emplace_back(heads[i].x_org, heads[i].y_org, heads[i].width,
                                      heads[i].height);
            XFree(heads);
        }
    }
    // A tie goes to RandR: one monitor against two heads gives the Xinerama list, two against two
    // the RandR one.
    return xinerama.size() > randr.size() ? xinerama : randr;
}

std::optional<QSize> WindowSize(uint32_t window) {
    Display* display = QtDisplay();
    if (!display) return std::nullopt;
    XWindowAttributes attributes{};
    if (!Trapped(display, [&] { return XGetWindowAttributes(display, window, &attributes) != 0; }))
        return std::nullopt;
    return QSize(attributes.width, attributes.height);
}

bool Drawable(uint32_t window) {
    Display* display = QtDisplay();
    if (!display) return false;
    XWindowAttributes attributes{};
    // InputOnly windows have attributes too, so existing is not enough. The class is read only
    // once the query has succeeded.
    return Trapped(display,
                   [&] { return XGetWindowAttributes(display, window, &attributes) != 0; }) &&
           attributes.c_class == InputOutput;
}

}  // namespace x11host
