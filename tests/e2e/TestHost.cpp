// A stand-in for a screen-saver host's preview area: maps one window of the given size
// and prints its id. SIGUSR1 destroys the window while the host stays connected; killing
// the host takes its window along with its connection.
// `--delete-window ID` instead sends the window manager's close request to window ID.
// A third argument `--argb` makes the window 32-bit ARGB, as some hosts' windows are;
// `--input-only` makes it an InputOnly window, which has no pixels. `--report-input`
// (third or later argument) prints "key CODE" and "button N" for what reaches the window.
// `--try-grab` prints whether another client holds the pointer grabbed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
volatile sig_atomic_t destroyRequested = 0;
void OnUsr1(int) { destroyRequested = 1; }
}  // namespace

// What a window manager sends when the user closes a window.
int SendDeleteWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

// Whether some client holds the pointer: prints "free" or "grabbed".
int TryGrab(Display* display) {
    const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    std::printf("%s\n", result == GrabSuccess ? "free" : "grabbed");
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--delete-window") {
        Display* display = XOpenDisplay(nullptr);
        return display ? SendDeleteWindow(display, std::strtoul(argv[2], nullptr, 0)) : 1;
    }
    if (argc > 1 && std::string(argv[1]) == "--try-grab") {
        Display* display = XOpenDisplay(nullptr);
        return display ? TryGrab(display) : 1;
    }
    const int width = argc > 1 ? std::atoi(argv[1]) : 320;
    const int height = argc > 2 ? std::atoi(argv[2]) : 240;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "test host: no X display\n");
        return 1;
    }
    signal(SIGUSR1, OnUsr1);
    const int screen = DefaultScreen(display);
    bool argb = false, inputOnly = false, reportInput = false;
    for (int i = 3; i < argc; ++i) {
        const std::string flag = argv[i];
        argb = argb || flag == "--argb";
        inputOnly = inputOnly || flag == "--input-only";
        reportInput = reportInput || flag == "--report-input";
    }
    Window window = 0;
    XVisualInfo info{};
    if (inputOnly) {
        XSetWindowAttributes attributes{};
        window = XCreateWindow(display, RootWindow(display, screen), 10, 10, width, height, 0, 0,
                               InputOnly, CopyFromParent, 0, &attributes);
    } else if (argb) {
        if (!XMatchVisualInfo(display, screen, 32, TrueColor, &info)) {
            std::fprintf(stderr, "test host: no 32-bit visual\n");
            return 1;
        }
        XSetWindowAttributes attributes{};
        attributes.colormap =
            XCreateColormap(display, RootWindow(display, screen), info.visual, AllocNone);
        attributes.background_pixel = 0xFFFFFFFF;
        attributes.border_pixel = 0;
        window = XCreateWindow(display, RootWindow(display, screen), 10, 10, width, height, 0, 32,
                               InputOutput, info.visual, CWColormap | CWBackPixel | CWBorderPixel,
                               &attributes);
    } else {
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, width, height, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
    }
    if (reportInput) XSelectInput(display, window, KeyPressMask | ButtonPressMask);
    XStoreName(display, window, "quorvane test host");
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("%lu\n", window);
    std::fflush(stdout);
    bool destroyed = false;
    for (;;) {
        if (destroyRequested && !destroyed) {
            XDestroyWindow(display, window);
            XSync(display, False);
            destroyed = true;
        }
        while (reportInput && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress) std::printf("key %u\n", event.xkey.keycode);
            if (event.type == ButtonPress) std::printf("button %u\n", event.xbutton.button);
            std::fflush(stdout);
        }
        usleep(10000);
    }
}
