#pragma once

#include <windows.h>

#include "system/Alerts.h"

// Message boxes with MessageBoxW, owned by a window when one is given.
class Win32Alerts final : public sys::Alerts {
public:
    void Show(const std::string& text, const std::string& caption, sys::AlertIcon icon) override;

    // The window the boxes are modal to; null for none.
    HWND owner = nullptr;
};
