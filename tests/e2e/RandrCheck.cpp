// Drives RandrDisplayModes against the X server: adds a mode of its own, switches to it,
// checks the screen, restores, checks again and takes the mode away (the output keeps it
// otherwise, for as long as the server runs). With --hold it only adds the mode and keeps
// it alive for the saver under test.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/x11/RandrDisplayModes.h"

namespace {

int failures = 0;
// A failure is counted rather than ending the run, so the restore and the removal of the mode
// still happen.
void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

struct Size {
    int width, height;
};
// Opens a new connection on each call, because DisplayWidth and DisplayHeight return what Xlib
// learned on connecting; the connection held by main could still give the size from before a
// switch.
Size ScreenSize() {
    Display* d = XOpenDisplay(nullptr);
    XRRScreenResources* r = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
    (void)r;
    Size s{DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    XRRFreeScreenResources(r);
    XCloseDisplay(d);
    return s;
}

struct AddedMode {
    RROutput output;
    RRMode mode;
};

AddedMode AddMode(Display* display) {
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, root);
    RROutput output = XRRGetOutputPrimary(display, root);
    // A server may have no primary output set; the first listed one then serves.
    if (!output && res->noutput) output = res->outputs[0];

    XRRModeInfo info{};
    char name[] = "640x480_quorvane";
    info.width = 640;
    info.height = 480;
    // Refresh is dotClock / (hTotal * vTotal): 25175000 / (800 * 525) = 59.94 Hz, which main
    // expects to see listed as 60.
    info.dotClock = 25175000;
    info.hTotal = 800;
    info.vTotal = 525;
    info.name = name;
    info.nameLength = std::strlen(name);
    const RRMode mode = XRRCreateMode(display, root, &info);
    XRRAddOutputMode(display, output, mode);
    // Xlib buffers requests; the sync makes the server process the new mode before anything looks
    // for it.
    XSync(display, False);
    XRRFreeScreenResources(res);
    return {output, mode};
}

}  // namespace

// Exits with 2 when no display can be opened, 1 when a check failed and 0 otherwise.
int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    const AddedMode added = AddMode(display);
    // --hold: keep the mode alive for another program until killed.
    if (argc > 1 && std::strcmp(argv[1], "--hold") == 0) {
        std::puts("ready");
        // Output to a pipe is buffered, and the loop below never returns to flush it, so a waiting
        // reader would not see the word.
        std::fflush(stdout);
        for (;;) pause();
    }

    RandrDisplayModes modes;
    const auto current = modes.Enumerate(sys::DisplayModes::kCurrentSettings);
    Check(current.has_value(), "the mode in use is reported");
    // The next check dereferences the value, so an empty one ends the run here.
    if (!current) return 1;
    const Size before = ScreenSize();
    Check(before.width == current->pelsWidth && before.height == current->pelsHeight,
          "the mode in use has the screen's size");
    Check(current->bitsPerPel == DefaultDepth(display, DefaultScreen(display)),
          "bits per pixel is the screen depth");

    bool listed = false;
    for (int i = 0;; ++i) {
        const auto m = modes.Enumerate(i);
        if (!m) break;
        if (m->pelsWidth == 640 && m->pelsHeight == 480) listed = m->displayFrequency == 60;
    }
    Check(listed, "the added mode is enumerated at 60 Hz");

    Check(!modes.Change({333, 222, 16, -1, -1}), "a size the output lacks is refused");
    // 75 is a real rate, so RateMatches wants it listed exactly, while the -1 in the next request
    // takes any.
    Check(!modes.Change({640, 480, 16, 75, -1}), "a refresh rate the mode lacks is refused");
    const bool changed = modes.Change({640, 480, 16, -1, -1});
    Check(changed, "640 x 480 at any depth and rate is accepted");
    const Size during = ScreenSize();
    Check(during.width == 640 && during.height == 480, "the screen is 640 x 480 after the switch");
    const auto now = modes.Enumerate(sys::DisplayModes::kCurrentSettings);
    Check(now && now->pelsWidth == 640 && now->pelsHeight == 480, "the mode in use is the new one");

    modes.Restore();
    const Size after = ScreenSize();
    Check(after.width == before.width && after.height == before.height,
          "restore brings the screen back");
    modes.Restore();  // harmless twice
    // The order matters: the screen has left the mode by now, and the server refuses to destroy a
    // mode that an output still lists.
    XRRDeleteOutputMode(display, added.output, added.mode);
    XRRDestroyMode(display, added.mode);
    XSync(display, False);
    XCloseDisplay(display);
    return failures ? 1 : 0;
}
