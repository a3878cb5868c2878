#pragma once

#include "platform/Alerts.h"

// Message boxes on Qt Widgets: no owner, one OK button.
class QtAlerts final : public platform::Alerts {
public:
    void Show(const std::string& text, const std::string& caption,
              platform::AlertIcon icon) override;
};
