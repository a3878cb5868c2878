#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "config/ConfigModel.h"
#include "config/win32/SkinnedDialog.h"
#include "config/win32/ToggleButton.h"
#include "settings/ConfigValues.h"
#include "system/ProfileStore.h"

// The configuration dialog (template 102) on Win32: every setting in edit fields, bitmap
// switches, two colour buttons and the full-screen video-mode list. What each control
// does is the model's; this draws and routes.
class ConfigDialog : public SkinnedDialog {
public:
    // Throws ResourceException when a face of a button whose look never changes (OK,
    // Cancel, About, the colour buttons) is missing. `store` is where Number is read;
    // `parent` the window the dialog is modal to, or null.
    ConfigDialog(sys::ProfileStore& store, HWND parent);
    ~ConfigDialog() override;

    // The dialog's fields (only these survive the window).
    ConfigValues values;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    void OnOK() override;

private:
    void OnSwitch(int id);
    void OnColour(int id);
    void OnAbout();
    void FillVideoModeList();
    void SetTip(int control, const char* text);
    // A box or window is about to open: no button may keep the pointer.
    void ReleasePointer();

    sys::ProfileStore& store_;
    std::map<int, std::unique_ptr<ToggleButton>> buttons_;
    HWND tooltip_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HBITMAP skin_ = nullptr;
};
