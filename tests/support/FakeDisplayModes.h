/*
 * Stands in for the system's display modes in tests: Enumerate answers from a settable list or the
 * settable current mode, and Change logs each request before acceptChange decides the outcome.
 */
#pragma once

#include <vector>

#include "system/DisplayModes.h"

// Display modes from a list; records every switch request and restore.
class FakeDisplayModes : public sys::DisplayModes {
public:
    std::optional<sys::DisplayMode> Enumerate(int index) override {
        if (index == kCurrentSettings) return current;
        if (index < 0 || index >= static_cast<int>(modes.size())) return std::nullopt;
        return modes[index];
    }
    bool Change(const sys::DisplayMode& request) override {
        requests.push_back(request);
        // A refused request is already in requests by now, but changed keeps its earlier value.
        if (!acceptChange) return false;
        changed = true;
        return true;
    }
    void Restore() override {
        ++restores;
        changed = false;
    }

    std::vector<sys::DisplayMode> modes;
    std::optional<sys::DisplayMode> current = sys::DisplayMode{1024, 768, 24, 60, 0};
    std::vector<sys::DisplayMode> requests;
    bool acceptChange = true;
    bool changed = false;
    int restores = 0;
};
