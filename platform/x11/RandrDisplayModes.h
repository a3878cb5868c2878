#pragma once

#include <vector>

#include "platform/DisplayModes.h"

typedef struct _XDisplay Display;

// Display modes of the primary output through XRandR, on a connection of its own so it
// works before and after the toolkit's. The colour depth cannot change on X11: a mode
// reports the screen's depth and any requested depth runs at it.
class RandrDisplayModes final : public platform::DisplayModes {
public:
    RandrDisplayModes();
    ~RandrDisplayModes() override;
    RandrDisplayModes(const RandrDisplayModes&) = delete;
    RandrDisplayModes& operator=(const RandrDisplayModes&) = delete;

    std::optional<platform::DisplayMode> Enumerate(int index) override;
    bool Change(const platform::DisplayMode& request) override;
    void Restore() override;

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

    Display* display_ = nullptr;
    bool saved_ = false;
    bool changed_ = false;
    CrtcState saved_crtc_;
    ScreenSize savedScreen_;
};
