#include <cstdio>
#include <memory>

#include "app/linux/SaverApp.h"
#include "config/ConfigModel.h"
#include "config/ResourceException.h"
#include "config/qt/ConfigDialog.h"
#include "settings/Settings.h"
#include "system/DisplayModes.h"

void SaverApp::RunConfiguration() {
    std::unique_ptr<ConfigDialog> dialog;
    try {
        dialog = std::make_unique<ConfigDialog>(store_);
    } catch (const ResourceException& e) {
        // Without its fixed buttons the dialog cannot be used; nothing is saved.
        std::fprintf(stderr, "quorvane: %s; the configuration dialog cannot open\n", e.what());
        return;
    }
    dialog->values = Settings::LoadForDialog(store_);
    // The save runs while the dialog is still open: when it fails, the box says why and
    // the user's entries stay for another OK or Cancel.
    dialog->SetOnConfirm([this, &dialog] {
        return ConfigModel::SaveConfirmed(store_, dialog->values, sys::GetDisplayModes());
    });
    dialog->DoModal();
}
