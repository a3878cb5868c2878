#include "app/win32/Win32SaverApp.h"
#include "platform/win32/WideText.h"
#include "settings/Settings.h"
#include "system/Alerts.h"

void Win32SaverApp::RunConfiguration() {
    // Until the settings dialog exists on Windows, say where the settings live.
    const std::string text =
        "The configuration dialog is not available in this version yet.\n\nThe settings are "
        "read from the registry: HKEY_CURRENT_USER\\Software\\" +
        std::string(Settings::kCompanyKey) + "\\" + sys::ApplicationName() + "\\" +
        Settings::kSection + ".";
    // A handle that names no window (any more) gets a box of its own.
    HWND owner = IsWindow(configurationOwner) ? configurationOwner : nullptr;
    MessageBoxW(owner, Widen(text).c_str(), L"Quorvane 2.0",
                MB_OK | MB_ICONINFORMATION | (owner ? 0 : MB_SETFOREGROUND));
}
