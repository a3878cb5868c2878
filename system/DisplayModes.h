#pragma once

#include <cstdint>
#include <optional>

namespace sys {

// One display mode as the enumeration reports it, or as a switch request.
// In a request a frequency or flags of -1 means "any"; a frequency of 0 or 1 is the
// display's default rate, which Windows (and Xvfb) store as such, so it takes any too.
struct DisplayMode {
    int32_t pelsWidth = 0;
    int32_t pelsHeight = 0;
    int32_t bitsPerPel = 0;
    int32_t displayFrequency = 0;  // whole hertz; 0 when unknown
    int32_t displayFlags = 0;
};

// Display-mode enumeration and switching on the primary output.
class DisplayModes {
public:
    static constexpr int kCurrentSettings = -1;

    // Whether a listed mode's rate serves a request's rate. No rate below 2 Hz is a real
    // one: those are "any" and "the default".
    static constexpr bool RateMatches(int32_t listedHz, int32_t requestedHz) {
        return requestedHz < 2 || listedHz == requestedHz;
    }

    virtual ~DisplayModes() = default;
    // Mode number `index` of the primary output, or the mode in use for kCurrentSettings;
    // nothing when there is no such mode (that ends the list).
    virtual std::optional<DisplayMode> Enumerate(int index) = 0;
    // Switches the primary output for this process. False when no mode matches or the
    // switch is refused.
    virtual bool Change(const DisplayMode& request) = 0;
    // Returns the output to the mode it had before the first Change. Harmless when
    // nothing was changed.
    virtual void Restore() = 0;
};

// The display modes in use; null until the program or a test installs one.
DisplayModes* GetDisplayModes();
void SetDisplayModes(DisplayModes* modes);

}  // namespace sys
