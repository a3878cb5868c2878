#pragma once

#include "system/DisplayModes.h"

// Display modes of the primary display. A change is made for this process only
// (CDS_FULLSCREEN): Windows puts the user's mode back when the process ends, however it
// ends, so no watchdog is needed here; for Wine, which keeps it, a fault or abort() while
// a mode is changed puts it back first.
class Win32DisplayModes final : public sys::DisplayModes {
public:
    Win32DisplayModes() = default;
    ~Win32DisplayModes() override { Restore(); }
    Win32DisplayModes(const Win32DisplayModes&) = delete;
    Win32DisplayModes& operator=(const Win32DisplayModes&) = delete;

    std::optional<sys::DisplayMode> Enumerate(int index) override;
    // The first listed mode of the requested size, rate (see RateMatches) and, unless -1,
    // flags; of those, one of the requested depth if there is one, as a depth the display
    // does not offer (16 bits on current drivers) should not cost the user the saver.
    bool Change(const sys::DisplayMode& request) override;
    void Restore() override;

private:
    bool changed_ = false;
};
