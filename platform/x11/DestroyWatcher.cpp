#include "platform/x11/DestroyWatcher.h"

// clang-format off
#include <QCoreApplication>
#include "platform/x11/X11Host.h"
// Xlib's macros (None, Bool, Status) break Qt headers included after it.
#include <X11/Xlib.h>
#include <xcb/xproto.h>
// clang-format on

namespace x11host {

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
