#pragma once

#include <string>

// The dialog's edit controls as a face holds them, addressed by control id: what the
// exchange reads, writes and sends the focus to.
class FieldTexts {
public:
    virtual ~FieldTexts() = default;
    virtual std::string Text(int control) = 0;
    virtual void SetText(int control, const std::string& text) = 0;
    // The field's message has been shown: the control takes the focus, its text selected.
    virtual void Refused(int control) = 0;
};
