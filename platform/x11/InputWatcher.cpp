/*
 * Reads key, focus and motion events on a private X connection and hands them to the callbacks
 * from one thread. Start opens the connection and a pipe, selects the events and launches Run,
 * which sleeps in poll on both. Watch and Stop reach it through the pipe: byte 1 means windows
 * wait in newCompanions_, byte 0 means end. From the launch until Stop has joined the thread,
 * companions_ and the focus and clock state are used by that thread alone, so only newCompanions_
 * needs the mutex.
 */
#include "platform/x11/InputWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/x11/LatinKey.h"

// clang-format off
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
// clang-format on

namespace {

// A focus that comes back within this time was not lost (a grab that passes).
constexpr int kFocusGraceMs = 150;

// A steady clock, so setting the system time can neither shorten nor stretch the focus grace.
double SteadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int watchErrors = 0;
int CountWatchError(Display*, XErrorEvent*) {
    ++watchErrors;
    return 0;
}

}  // namespace

InputWatcher::InputWatcher(uint32_t window, Callbacks callbacks, std::vector<uint32_t> companions)
    : window_(window), companions_(std::move(companions)), callbacks_(std::move(callbacks)) {}

InputWatcher::~InputWatcher() { Stop(); }

bool InputWatcher::Start(const std::string& displayName) {
    if (display_) return true;
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display_) return false;
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    int event = 0, error = 0;
    if (XQueryExtension(display_, "XInputExtension", &xinputOpcode_, &event, &error)) {
        int major = 2, minor = 0;
        // A server can have the extension in a version before 2; the query then fails and core
        // motion is used.
        xinput2_ = XIQueryVersion(display_, &major, &minor) == Success;
    }
    Select(window_);
    // Read before the companions are selected, as each Select sets the counter back to zero.
    const bool watching = watchErrors == 0;
    // A cover gone meanwhile costs only its own input.
    for (uint32_t companion : companions_) Select(companion);
    // No extension has opcode -1, so Handle then skips every GenericEvent.
    if (!xinput2_) xinputOpcode_ = -1;
    if (!watching) {
        ::close(wakePipe_[0]);
        ::close(wakePipe_[1]);
        wakePipe_[0] = wakePipe_[1] = -1;
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

// A window this connection cannot see (not yet made known to the server by the toolkit's
// own connection, or already gone) must not end the program through Xlib's default
// handler: without the watcher the window's own events still count.
void InputWatcher::Select(uint32_t window) {
    // The first XSync leaves earlier errors to the previous handler; the one at the end waits
    // until the errors of these requests have been counted.
    XSync(display_, False);
    watchErrors = 0;
    const XErrorHandler previous = XSetErrorHandler(CountWatchError);
    // Without XInput 2 the toolkit takes core motion too, and so can we.
    XSelectInput(display_, window,
                 KeyPressMask | FocusChangeMask | (xinput2_ ? 0 : PointerMotionMask));
    if (xinput2_) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_Motion);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display_, window, &mask, 1);
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
}

// The window is queued before the byte is written, so the thread finds it when it wakes. Without a
// running thread the call does nothing.
void InputWatcher::Watch(uint32_t companion) {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(newMutex_);
        newCompanions_.push_back(companion);
    }
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(wakePipe_[1], &byte, 1);
}

bool InputWatcher::TakeWake() {
    char bytes[16];
    const ssize_t n = ::read(wakePipe_[0], bytes, sizeof bytes);
    if (n <= 0) return false;
    // One read may take several bytes, and a 0 among them wins, so a stop is not lost among the
    // wakes from Watch.
    for (ssize_t i = 0; i < n; ++i)
        if (bytes[i] == 0) return false;
    std::vector<uint32_t> windows;
    {
        std::lock_guard lock(newMutex_);
        // Swapping keeps the lock short, since Select waits for the server. One swap may serve
        // several Watch calls; a wake left over from them finds an empty list, which is harmless.
        windows.swap(newCompanions_);
    }
    for (uint32_t window : windows) {
        Select(window);
        companions_.push_back(window);
    }
    return true;
}

// The thread uses the pipe and the display, so it is joined before either is closed. Calling this
// from a callback would make the thread join itself. A second call finds everything reset and does
// nothing.
void InputWatcher::Stop() {
    if (thread_.joinable()) {
        const char byte = 0;
        [[maybe_unused]] auto written = ::write(wakePipe_[1], &byte, 1);
        thread_.join();
    }
    for (int& fd : wakePipe_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
}

void InputWatcher::Run() {
    const int connection = ConnectionNumber(display_);
    for (;;) {
        // Xlib may already hold events it has read, also from the XSync in Select, and those would
        // not wake poll. The queue is therefore emptied before each sleep.
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            Handle(&event);
        }
        int timeout = -1;
        if (focusLostAt_ >= 0) {
            const double left = focusLostAt_ + kFocusGraceMs - SteadyMs();
            if (left <= 0) {
                focusLostAt_ = -1;
                if (callbacks_.focusLost) callbacks_.focusLost();
                continue;
            }
            // Rounded up so that poll does not return just short of the deadline: with 149.3 ms
            // left it waits 150.
            timeout = static_cast<int>(left) + 1;
        }
        pollfd fds[2] = {{connection, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        // A signal only interrupts the wait; revents are still zero, so the loop goes round again.
        if (ready < 0 && errno != EINTR) return;
        if (fds[1].revents != 0 && !TakeWake()) return;
        // The server is gone; the toolkit's connection tells the program.
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    }
}

bool InputWatcher::Ours(unsigned long window) const {
    if (window == window_) return true;
    for (uint32_t companion : companions_)
        if (window == companion) return true;
    return false;
}

void InputWatcher::Handle(void* raw) {
    auto& event = *static_cast<XEvent*>(raw);
    // The server's 32-bit millisecond clock wraps after 49 days of uptime.
    auto serverMs = [this](Time time) {
        const auto t = static_cast<uint32_t>(time);
        // Only a large step back counts as a wrap: from 4294967290 to 10 the base grows by
        // 4294967296 and the result is 16 ms later. A slightly older time leaves the base alone.
        if (t < lastTime_ && lastTime_ - t > 0x80000000u) timeBase_ += 4294967296.0;
        lastTime_ = t;
        return timeBase_ + t;
    };
    switch (event.type) {
        case KeyPress: {
            KeySym keysym = NoSymbol;
            unsigned int consumed = 0;
            XkbLookupKeySym(display_, static_cast<KeyCode>(event.xkey.keycode), event.xkey.state,
                            &consumed, &keysym);
            // Passes the watcher's own connection, as without one the lookup would use Qt's.
            const char latin = x11keys::LatinLetterOfKey(display_, event.xkey.keycode,
                                                         static_cast<uint32_t>(keysym));
            if (callbacks_.keyPressed) callbacks_.keyPressed(latin, event.xkey.state & Mod1Mask);
            break;
        }
        // Focus that follows the pointer over the window is no focus of ours. Between the
        // saver's windows the focus leaves one and comes to another: no loss.
        case FocusOut:
            // The first loss sets the time, so further FocusOut events do not put off the
            // deadline. Run reports the loss if no FocusIn clears it first.
            if (event.xfocus.detail != NotifyPointer && focusLostAt_ < 0) focusLostAt_ = SteadyMs();
            break;
        case FocusIn:
            if (event.xfocus.detail != NotifyPointer) focusLostAt_ = -1;
            break;
        case MotionNotify:
            if (callbacks_.pointerMoved)
                callbacks_.pointerMoved(static_cast<uint32_t>(event.xmotion.window),
                                        event.xmotion.x, event.xmotion.y,
                                        serverMs(event.xmotion.time));
            break;
        case GenericEvent:
            // Event data that was fetched must be freed below; leaving here means there is none.
            if (event.xcookie.extension != xinputOpcode_ ||
                !XGetEventData(display_, &event.xcookie))
                break;
            if (event.xcookie.evtype == XI_Motion) {
                const auto* motion = static_cast<const XIDeviceEvent*>(event.xcookie.data);
                if (Ours(motion->event) && callbacks_.pointerMoved)
                    callbacks_.pointerMoved(static_cast<uint32_t>(motion->event), motion->event_x,
                                            motion->event_y, serverMs(motion->time));
            }
            XFreeEventData(display_, &event.xcookie);
            break;
        default:
            break;
    }
}
