/*
 * Looks up and switches the mode of one output's CRTC over a private X connection that Open makes
 * on first use. Enumerate and Change each ask the server afresh through FindPrimary. The first
 * Change that really switches something saves the CRTC and screen size, gets the watchdog going,
 * and only then calls Apply, which Restore uses too for the way back. saved_ keeps later changes
 * from replacing that first state, while changed_ tells Restore whether there is anything to undo.
 * In the watchdog process the same class runs as Remember, then perhaps Restore.
 */
#include "platform/x11/RandrDisplayModes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Xlib has one error handler per process and gives it no pointer of ours, so the count is global.
// Each ErrorTrap zeroes it, so traps must not be nested.
int xErrors = 0;
int CountError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// Collects the X errors of a few requests instead of letting Xlib end the process.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        // Errors of earlier requests must arrive while the old handler is still in place, or they
        // would be counted against this trap.
        XSync(display_, False);
        xErrors = 0;
        previous_ = XSetErrorHandler(CountError);
    }
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    // Requests are only queued and their errors come later; the round trip brings in those still
    // under way. Call it before the trap ends, or late errors reach the previous handler.
    bool Failed() {
        XSync(display_, False);
        return xErrors != 0;
    }

private:
    Display* display_;
    XErrorHandler previous_;
};

struct ResourcesDeleter {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputDeleter {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcDeleter {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using ResourcesPtr = std::unique_ptr<XRRScreenResources, ResourcesDeleter>;
using OutputPtr = std::unique_ptr<XRROutputInfo, OutputDeleter>;
using CrtcPtr = std::unique_ptr<XRRCrtcInfo, CrtcDeleter>;

// Callers test crtc alone: when it is set, resources and output are set too. Modes found by
// FindMode point into resources, so they last only as long as this object.
struct Primary {
    ResourcesPtr resources;
    OutputPtr output;
    CrtcPtr crtc;
    RRCrtc crtcId = 0;
};

// The primary output, or the first connected one driving a CRTC.
Primary FindPrimary(Display* display) {
    Primary p;
    const Window root = DefaultRootWindow(display);
    p.resources.reset(XRRGetScreenResourcesCurrent(display, root));
    if (!p.resources) return p;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    auto take = [&](RROutput id) {
        OutputPtr info(XRRGetOutputInfo(display, p.resources.get(), id));
        // A connected output without a CRTC is switched off and has no mode to read or change.
        if (!info || info->connection != RR_Connected || info->crtc == 0) return false;
        p.crtcId = info->crtc;
        p.crtc.reset(XRRGetCrtcInfo(display, p.resources.get(), info->crtc));
        p.output = std::move(info);
        return p.crtc != nullptr;
    };
    if (primary && take(primary)) return p;
    for (int i = 0; i < p.resources->noutput; ++i)
        if (take(p.resources->outputs[i])) return p;
    // take may have stored an output whose CRTC query then failed; clear both so the result is
    // plainly empty.
    p.output.reset();
    p.crtc.reset();
    return p;
}

const XRRModeInfo* FindMode(const XRRScreenResources* resources, RRMode id) {
    for (int i = 0; i < resources->nmode; ++i)
        if (resources->modes[i].id == id) return &resources->modes[i];
    return nullptr;
}

// Pixel clock over the pixels of a whole frame, blanking included: 148500000 / (2200 * 1125) gives
// 60. Interlaced modes count fields, so 74250000 / (2200 * 562.5) is 60 as well. Zero totals give
// 0 instead of a division by zero.
int RefreshHz(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    if (mode.hTotal == 0 || lines == 0) return 0;
    return static_cast<int>(std::lround(mode.dotClock / (mode.hTotal * lines)));
}

bool Sideways(Rotation rotation) { return rotation & (RR_Rotate_90 | RR_Rotate_270); }

}  // namespace

RandrDisplayModes::RandrDisplayModes() = default;

// Closing the connection does not undo a mode change. If Restore was not called, the watchdog_
// member closes its socket on destruction and a running watchdog restores the mode.
RandrDisplayModes::~RandrDisplayModes() {
    if (display_) XCloseDisplay(display_);
}

bool RandrDisplayModes::Open() {
    if (display_) return true;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // The primary output and XRRGetScreenResourcesCurrent came with RandR 1.3, so an older server
    // is refused here.
    if (!XRRQueryExtension(display_, &eventBase, &errorBase) ||
        !XRRQueryVersion(display_, &major, &minor) || major < 1 || (major == 1 && minor < 3)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    // Asks for the screen change events that Apply feeds to XRRUpdateConfiguration.
    XRRSelectInput(display_, DefaultRootWindow(display_), RRScreenChangeNotifyMask);
    return true;
}

// The index counts within the output's own mode list, and one past its end yields nothing. Sizes
// are those of the unrotated mode, the same ones Change compares with.
std::optional<sys::DisplayMode> RandrDisplayModes::Enumerate(int index) {
    if (!Open()) return std::nullopt;
    Primary p = FindPrimary(display_);
    if (!p.crtc) return std::nullopt;
    RRMode id = 0;
    if (index == kCurrentSettings)
        id = p.crtc->mode;
    else if (index >= 0 && index < p.output->nmode)
        id = p.output->modes[index];
    else
        return std::nullopt;
    const XRRModeInfo* info = FindMode(p.resources.get(), id);
    if (!info) return std::nullopt;
    sys::DisplayMode mode;
    mode.pelsWidth = static_cast<int32_t>(info->width);
    mode.pelsHeight = static_cast<int32_t>(info->height);
    mode.bitsPerPel = DefaultDepth(display_, DefaultScreen(display_));
    mode.displayFrequency = RefreshHz(*info);
    mode.displayFlags = static_cast<int32_t>(info->modeFlags);
    return mode;
}

bool RandrDisplayModes::Change(const sys::DisplayMode& request) {
    if (!Open()) return false;
    Primary p = FindPrimary(display_);
    if (!p.crtc) return false;
    const XRRModeInfo* chosen = nullptr;
    for (int i = 0; i < p.output->nmode && !chosen; ++i) {
        const XRRModeInfo* info = FindMode(p.resources.get(), p.output->modes[i]);
        if (!info || static_cast<int>(info->width) != request.pelsWidth ||
            static_cast<int>(info->height) != request.pelsHeight)
            continue;
        if (!RateMatches(RefreshHz(*info), request.displayFrequency)) continue;
        chosen = info;
    }
    if (!chosen) return false;
    // The wanted mode is already on: nothing is saved, no watchdog is started and Restore gets no
    // work from it.
    if (chosen->id == p.crtc->mode) return true;

    // Only the first time: going from 1920x1080 to 800x600 and then to 640x480 must still lead
    // back to 1920x1080. The watchdog has to start before Apply, since it remembers whatever mode
    // it finds; Start waits until it has.
    if (!saved_) Save(p.crtcId, p.crtc.get());
    if (!watchdogProgram_.empty() && !watchdog_.Running() &&
        !watchdog_.Start(watchdogProgram_.c_str()))
        std::fprintf(stderr,
                     "quorvane: no display-mode watchdog; a crash would leave the mode as is\n");
    CrtcState next = saved_crtc_;
    next.crtc = p.crtcId;
    next.mode = chosen->id;
    next.x = p.crtc->x;
    next.y = p.crtc->y;
    next.rotation = p.crtc->rotation;
    next.outputs.assign(p.crtc->outputs, p.crtc->outputs + p.crtc->noutput);
    const bool sideways = Sideways(p.crtc->rotation);
    // A mode turned by 90 or 270 degrees covers its height across the screen: 800x600 takes up
    // 600x800.
    const int w = static_cast<int>(sideways ? chosen->height : chosen->width);
    const int h = static_cast<int>(sideways ? chosen->width : chosen->height);
    // The desktop shrinks to the new mode unless another output still needs the room.
    int screenW = next.x + w, screenH = next.y + h;
    for (int i = 0; i < p.resources->ncrtc; ++i) {
        if (p.resources->crtcs[i] == p.crtcId) continue;
        CrtcPtr other(XRRGetCrtcInfo(display_, p.resources.get(), p.resources->crtcs[i]));
        if (!other || other->mode == 0) continue;
        screenW = std::max(screenW, other->x + static_cast<int>(other->width));
        screenH = std::max(screenH, other->y + static_cast<int>(other->height));
    }
    if (!Apply(next, screenW, screenH)) {
        Apply(saved_crtc_, savedScreen_.width, savedScreen_.height);
        // After an earlier successful change a restore is still due, so the watchdog is kept.
        if (!changed_) watchdog_.Release();
        return false;
    }
    changed_ = true;
    return true;
}

bool RandrDisplayModes::Apply(const CrtcState& state, int width, int height) {
    const Window root = DefaultRootWindow(display_);
    const int screen = DefaultScreen(display_);
    // Asked of the server: Xlib's copy lags behind changes made by other clients (the
    // watchdog restores a change the saver made).
    XWindowAttributes rootNow{};
    XGetWindowAttributes(display_, root, &rootNow);
    const int oldW = rootNow.width, oldH = rootNow.height;
    // Scales the physical size with the pixels so the resolution in dots per inch stays about the
    // same: 508 mm for 1920 pixels becomes 508 * 800 / 1920 = 211 mm for 800.
    const int mmW = savedScreen_.width ? savedScreen_.mmWidth * width / savedScreen_.width : 0;
    const int mmH = savedScreen_.height ? savedScreen_.mmHeight * height / savedScreen_.height : 0;
    ErrorTrap trap(display_);
    // No other client's request gets in between the resize and the mode switch.
    XGrabServer(display_);
    // Fetched under the grab because XRRSetCrtcConfig sends its configuration timestamp along, and
    // the server turns down a stale one.
    ResourcesPtr resources(XRRGetScreenResourcesCurrent(display_, root));
    bool ok = resources != nullptr;
    // The screen must hold the CRTC at every step: grow first, shrink last.
    if (ok && (width > oldW || height > oldH))
        XRRSetScreenSize(display_, root, std::max(width, oldW), std::max(height, oldH),
                         std::max(mmW, DisplayWidthMM(display_, screen)),
                         std::max(mmH, DisplayHeightMM(display_, screen)));
    if (ok) {
        std::vector<RROutput> outputs(state.outputs.begin(), state.outputs.end());
        ok = XRRSetCrtcConfig(display_, resources.get(), state.crtc, CurrentTime, state.x, state.y,
                              state.mode, state.rotation, outputs.data(),
                              static_cast<int>(outputs.size())) == RRSetConfigSuccess;
    }
    // The comparison is with the size from before the call, so this also follows a growing step:
    // from 800 back to 1920 the size is set again, now with the scaled millimetres. RandR rejects
    // a physical size of zero, hence at least 1.
    if (ok && (width != oldW || height != oldH))
        XRRSetScreenSize(display_, root, width, height, mmW > 0 ? mmW : 1, mmH > 0 ? mmH : 1);
    XUngrabServer(display_);
    // Its round trip also sends the ungrab; left in Xlib's buffer, that request would keep the
    // other clients frozen.
    const bool failed = trap.Failed();
    // Xlib's idea of the screen size follows the server only through this event.
    XEvent event;
    // The connection is this object's own, so events of other kinds can be taken off the queue and
    // dropped.
    while (XPending(display_)) {
        XNextEvent(display_, &event);
        XRRUpdateConfiguration(&event);
    }
    return ok && !failed;
}

// `info` must be an XRRCrtcInfo; the untyped pointer keeps XRandR's types out of the header. Call
// this before the first Apply, which works out its millimetres from the screen size stored here.
void RandrDisplayModes::Save(unsigned long crtcId, const void* info) {
    const auto* crtc = static_cast<const XRRCrtcInfo*>(info);
    const int screen = DefaultScreen(display_);
    saved_crtc_.crtc = crtcId;
    saved_crtc_.mode = crtc->mode;
    saved_crtc_.x = crtc->x;
    saved_crtc_.y = crtc->y;
    saved_crtc_.rotation = crtc->rotation;
    saved_crtc_.outputs.assign(crtc->outputs, crtc->outputs + crtc->noutput);
    savedScreen_ = {DisplayWidth(display_, screen), DisplayHeight(display_, screen),
                    DisplayWidthMM(display_, screen), DisplayHeightMM(display_, screen)};
    saved_ = true;
}

bool RandrDisplayModes::Remember() {
    if (!Open()) return false;
    Primary p = FindPrimary(display_);
    if (!p.crtc) return false;
    Save(p.crtcId, p.crtc.get());
    // Restore re-applies it whatever happens to the mode meanwhile.
    changed_ = true;
    return true;
}

// The watchdog is let go only after Apply, so if this process dies halfway the mode still comes
// back. A second call does nothing.
void RandrDisplayModes::Restore() {
    if (!changed_ || !display_) return;
    Apply(saved_crtc_, savedScreen_.width, savedScreen_.height);
    changed_ = false;
    watchdog_.Release();
}

int RandrDisplayModes::RunWatchdog() {
    // Opens no connection yet: Run first closes the descriptors above its socket, which would cut
    // off one opened here. Remember opens it afterwards.
    RandrDisplayModes modes;
    return ModeWatchdog::Run([&] { return modes.Remember(); }, [&] { modes.Restore(); });
}
