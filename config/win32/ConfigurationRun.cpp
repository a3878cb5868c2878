#include "config/win32/ConfigurationRun.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>

#include "config/ConfigModel.h"
#include "config/ResourceException.h"
#include "config/win32/ConfigDialog.h"
#include "settings/Settings.h"
#include "system/DisplayModes.h"

INT_PTR RunConfigurationDialog(sys::ProfileStore& store, HWND parent) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    if (parent && !IsWindow(parent)) parent = nullptr;

    std::unique_ptr<ConfigDialog> dialog;
    try {
        dialog = std::make_unique<ConfigDialog>(store, parent);
    } catch (const ResourceException& e) {
        // Without its fixed buttons the dialog cannot be used; nothing is saved.
        std::fprintf(stderr, "quorvane: %s; the configuration dialog cannot open\n", e.what());
        return -1;
    }
    dialog->values = Settings::LoadForDialog(store);
    // The save runs while the dialog is still open: when it fails, the box says why and
    // the user's entries stay for another OK or Cancel.
    dialog->SetOnConfirm([&store, &dialog] {
        return ConfigModel::SaveConfirmed(store, dialog->values, sys::GetDisplayModes());
    });
    return dialog->DoModal();
}
