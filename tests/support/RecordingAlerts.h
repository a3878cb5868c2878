#pragma once

#include <string>
#include <vector>

#include "system/Alerts.h"

// Records message boxes instead of showing them; installs itself while alive.
class RecordingAlerts : public sys::Alerts {
public:
    struct Alert {
        std::string text;
        std::string caption;
        sys::AlertIcon icon;
    };

    RecordingAlerts() { sys::SetAlerts(this); }
    ~RecordingAlerts() override { sys::SetAlerts(nullptr); }

    void Show(const std::string& text, const std::string& caption, sys::AlertIcon icon) override {
        alerts.push_back({text, caption, icon});
    }

    std::vector<Alert> alerts;
};
