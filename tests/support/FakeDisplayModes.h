#pragma once

#include <vector>

#include "platform/DisplayModes.h"

// Display modes from a list; records every switch request and restore.
class FakeDisplayModes : public platform::DisplayModes {
public:
    std::optional<platform::DisplayMode> Enumerate(int index) override {
        if (index == kCurrentSettings) return current;
        if (index < 0 || index >= static_cast<int>(modes.size())) return std::nullopt;
        return modes[index];
    }
    bool Change(const platform::DisplayMode& request) override {
        requests.push_back(request);
        if (!acceptChange) return false;
        changed = true;
        return true;
    }
    void Restore() override {
        ++restores;
        changed = false;
    }

    std::vector<platform::DisplayMode> modes;
    std::optional<platform::DisplayMode> current = platform::DisplayMode{1024, 768, 24, 60, 0};
    std::vector<platform::DisplayMode> requests;
    bool acceptChange = true;
    bool changed = false;
    int restores = 0;
};
