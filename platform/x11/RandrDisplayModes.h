#pragma once

#include <string>
#include <vector>

#include "platform/x11/ModeWatchdog.h"
#include "system/DisplayModes.h"

typedef struct _XDisplay Display;

// Display modes of the primary output through XRandR, on a connection of its own so it
// works before and after the toolkit's. The colour depth cannot change on X11: a mode
// reports the screen's depth and any requested depth runs at it.
class RandrDisplayModes final : public sys::DisplayModes {
public:
    RandrDisplayModes();
    ~RandrDisplayModes() override;
    RandrDisplayModes(const RandrDisplayModes&) = delete;
    RandrDisplayModes& operator=(const RandrDisplayModes&) = delete;

    std::optional<sys::DisplayMode> Enumerate(int index) override;
    bool Change(const sys::DisplayMode& request) override;
    void Restore() override;

    // Before the first change, start this program as the mode watchdog, so the mode
    // comes back even when this process dies without calling Restore.
    void SetWatchdogProgram(std::string program) { watchdogProgram_ = std::move(program); }
    // Takes the mode in use as the one Restore goes back to (the watchdog's side).
    bool Remember();
    // The watchdog process; the program's main hands over when argv[1] is
    // ModeWatchdog::kSwitch.
    static int RunWatchdog();

private:
    struct CrtcState {
        unsigned long crtc = 0;
        unsigned long mode = 0;
        int x = 0, y = 0;
        unsigned short rotation = 1;
        std::vector<unsigned long> outputs;
    };
    struct ScreenSize {
        int width = 0, height = 0, mmWidth = 0, mmHeight = 0;
    };

    bool Open();
    bool Apply(const CrtcState& state, int width, int height);
    void Save(unsigned long crtcId, const void* crtcInfo);

    Display* display_ = nullptr;
    bool saved_ = false;
    bool changed_ = false;
    CrtcState saved_crtc_;
    ScreenSize savedScreen_;
    std::string watchdogProgram_;
    ModeWatchdog watchdog_;
};
