#pragma once

#include <string>
#include <vector>

#include "platform/Alerts.h"

// Records message boxes instead of showing them; installs itself while alive.
class RecordingAlerts : public platform::Alerts {
public:
    struct Alert {
        std::string text;
        std::string caption;
        platform::AlertIcon icon;
    };

    RecordingAlerts() { platform::SetAlerts(this); }
    ~RecordingAlerts() override { platform::SetAlerts(nullptr); }

    void Show(const std::string& text, const std::string& caption,
              platform::AlertIcon icon) override {
        alerts.push_back({text, caption, icon});
    }

    std::vector<Alert> alerts;
};
