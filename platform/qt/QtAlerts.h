#pragma once

#include "system/Alerts.h"

// Message boxes on Qt Widgets: no owner, one OK button.
class QtAlerts final : public sys::Alerts {
public:
    void Show(const std::string& text, const std::string& caption, sys::AlertIcon icon) override;
};
