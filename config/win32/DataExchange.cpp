/*
 * Reads and writes a dialog's edit controls as narrow strings, converting to and from the wide
 * text Windows uses.
 */
#include "config/win32/DataExchange.h"

#include "platform/win32/WideText.h"

std::string DataExchange::Text(int control) {
    HWND edit = GetDlgItem(dialog_, control);
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return Narrow(text);
}

void DataExchange::SetText(int control, const std::string& text) {
    SetDlgItemTextW(dialog_, control, Widen(text).c_str());
}

void DataExchange::Refused(int control) {
    HWND edit = GetDlgItem(dialog_, control);
    // Moving the focus by this message, not by SetFocus, keeps the dialog's default button state
    // right.
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}
