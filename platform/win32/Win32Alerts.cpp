/*
 * Shows an alert as one modal MessageBoxW with an OK button; Show returns once the user has closed
 * it.
 */
#include "platform/win32/Win32Alerts.h"

#include "platform/win32/WideText.h"

void Win32Alerts::Show(const std::string& text, const std::string& caption, sys::AlertIcon icon) {
    UINT style = MB_OK | MB_SETFOREGROUND;
    switch (icon) {
        case sys::AlertIcon::Error:
            style |= MB_ICONERROR;
            break;
        case sys::AlertIcon::Warning:
        case sys::AlertIcon::Exclamation:
            style |= MB_ICONEXCLAMATION;
            break;
        case sys::AlertIcon::Information:
            style |= MB_ICONINFORMATION;
            break;
    }
    // A box of a full-screen saver must not hide behind its top-most window.
    if (!owner) style |= MB_TOPMOST;
    // The strings made by Widen live until this statement ends, so both pointers stay valid while
    // the box is open.
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), style);
}
