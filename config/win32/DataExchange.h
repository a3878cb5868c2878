#pragma once

#include <windows.h>

#include "config/FieldTexts.h"

// The Win32 dialog's edit controls for the model's text exchange.
class DataExchange final : public FieldTexts {
public:
    explicit DataExchange(HWND dialog) : dialog_(dialog) {}

    std::string Text(int control) override;
    void SetText(int control, const std::string& text) override;
    void Refused(int control) override;

private:
    HWND dialog_;
};
