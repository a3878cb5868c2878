/*
 * Follows a foreign host window by filtering the raw xcb events Qt reads, after adding the needed
 * event masks through Qt's own connection. Start comes first and fails without a Qt application on
 * X11; WatchOwnWindow then adds our window. Map, unmap and visibility events set two flags, and
 * UpdateVisibility reports only changes of their combined result. Destroy events and window errors
 * both set gone_, after which the filter ignores everything. WatchFromThread stands apart, with a
 * second connection and no object state.
 */
#include "platform/x11/HostWatcher.h"

// clang-format off
#include <QCoreApplication>
#include <QGuiApplication>
// Xlib's macros (None, Bool, Status) break Qt headers included after it.
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>
// clang-format on

#include <cstdlib>
#include <thread>

namespace {

Display* QtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

int trappedErrors = 0;
// Stands in for Xlib's default handler, which would end the process; Xlib ignores the return
// value.
int CountError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

// Adds `mask` to this connection's selection on `window`. False when it is gone.
bool AddEventMask(Display* display, uint32_t window, long mask, bool* mapped) {
    // Brings in the errors of earlier requests under the old handler, so that the counter holds
    // only those caused below.
    XSync(display, False);
    trappedErrors = 0;
    XErrorHandler previous = XSetErrorHandler(CountError);
    XWindowAttributes attributes{};
    const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
    // XSelectInput replaces this connection's whole mask on the window, so the bits already
    // selected must be passed again.
    if (ok) XSelectInput(display, window, attributes.your_event_mask | mask);
    // Errors arrive some time after their request; waiting here collects them while CountError is
    // still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (ok && mapped) *mapped = attributes.map_state != IsUnmapped;
    return ok && trappedErrors == 0;
}

}  // namespace

HostWatcher::HostWatcher(uint32_t host, Callbacks callbacks)
    : host_(host), callbacks_(std::move(callbacks)) {}

HostWatcher::~HostWatcher() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool HostWatcher::Start() {
    Display* display = QtDisplay();
    if (!display) return false;
    QCoreApplication::instance()->installNativeEventFilter(this);
    bool mapped = true;
    if (!AddEventMask(display, host_, StructureNotifyMask, &mapped)) return false;
    hostMapped_ = mapped;
    // The starting state is not reported: visibilityChanged first runs on a change from it.
    lastVisible_ = Visible();
    return true;
}

void HostWatcher::WatchFromThread(uint32_t host, void (*onGone)()) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that object must still be released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const auto cookie =
        xcb_change_window_attributes_checked(connection, host, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        xcb_disconnect(connection);
        return;
    }
    // Being detached, the thread can outlive any HostWatcher, so it captures plain values only. A
    // lost connection makes xcb_wait_for_event return null, which ends the loop without calling
    // onGone.
    std::thread([connection, host, onGone] {
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            // The top bit marks events another client sent: 0x91 and 0x11 are both the destroy
            // event once masked.
            const bool gone = (event->response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                              reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == host;
            std::free(event);
            if (gone) {
                onGone();
                return;
            }
        }
    }).detach();
}

void HostWatcher::WatchOwnWindow(uint32_t own) {
    own_ = own;
    if (Display* display = QtDisplay()) AddEventMask(display, own, VisibilityChangeMask, nullptr);
}

void HostWatcher::UpdateVisibility() {
    // If our window is obscured while the host is unmapped, mapping the host leaves the result
    // false and nothing is reported.
    const bool visible = Visible();
    if (visible == lastVisible_) return;
    lastVisible_ = visible;
    if (callbacks_.visibilityChanged) callbacks_.visibilityChanged(visible);
}

bool HostWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (gone_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
        case 0: {
            // A host that destroys its window while we draw makes our requests fail; that
            // is how a guest learns it should go, not something to report.
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            const bool gone = error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE;
            if (!gone || (error->resource_id != host_ && error->resource_id != own_)) return false;
            // Set before the callback, so the end is reported once even if the callback leads back
            // into this filter.
            gone_ = true;
            if (callbacks_.destroyed) callbacks_.destroyed();
            // True keeps the error from Qt; events return false so that Qt still handles them.
            return true;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (e->window != host_) return false;
            gone_ = true;
            if (callbacks_.destroyed) callbacks_.destroyed();
            return false;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (e->window == host_ && callbacks_.resized) callbacks_.resized(e->width, e->height);
            return false;
        }
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == host_) {
                hostMapped_ = true;
                UpdateVisibility();
            }
            return false;
        case XCB_UNMAP_NOTIFY:
            if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == host_) {
                hostMapped_ = false;
                UpdateVisibility();
            }
            return false;
        case XCB_VISIBILITY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
            if (own_ == 0 || e->window != own_) return false;
            // A partly covered window still counts as visible.
            ownObscured_ = e->state == XCB_VISIBILITY_FULLY_OBSCURED;
            UpdateVisibility();
            return false;
        }
        default:
            return false;
    }
}
