#include "platform/x11/X11Host.h"

// clang-format off
#include <QCoreApplication>
#include <QGuiApplication>
// Xlib's macros (None, Bool, Status) break Qt headers included after it.
#include <X11/Xlib.h>
#include <xcb/xproto.h>
// clang-format on

namespace x11host {
namespace {

Display* QtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

int ignoredErrors = 0;
int IgnoreError(Display*, XErrorEvent*) {
    ++ignoredErrors;
    return 0;
}

// Runs requests about a window that may be gone without Xlib ending the process.
template <typename F>
bool Trapped(Display* display, F&& requests) {
    XSync(display, False);
    ignoredErrors = 0;
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const bool ok = requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok && ignoredErrors == 0;
}

}  // namespace

std::string DisplayName() {
    Display* display = QtDisplay();
    const char* name = display ? DisplayString(display) : nullptr;
    return name ? name : "";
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
    return Trapped(display,
                   [&] { return XGetWindowAttributes(display, window, &attributes) != 0; }) &&
           attributes.c_class == InputOutput;
}

ServerGrab::ServerGrab() {
    if (Display* display = QtDisplay()) XGrabServer(display);
}

ServerGrab::~ServerGrab() {
    if (Display* display = QtDisplay()) {
        XUngrabServer(display);
        XFlush(display);
    }
}

DestroyWatcher::DestroyWatcher(uint32_t window, std::function<void()> onDestroyed)
    : window_(window), onDestroyed_(std::move(onDestroyed)) {}

DestroyWatcher::~DestroyWatcher() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyWatcher::Start() {
    Display* display = QtDisplay();
    if (!display) return false;
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Event masks are per client: add ours without touching what the host selected.
    return Trapped(display, [&] {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window_, &attributes)) return false;
        XSelectInput(display, window_, attributes.your_event_mask | StructureNotifyMask);
        return true;
    });
}

bool DestroyWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (fired_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroy->window != window_) return false;
    fired_ = true;
    onDestroyed_();
    return false;
}

}  // namespace x11host
