#include <cstdio>
#include <memory>
#include <string>

#include "app/SaverApp.h"
#include "config/ResourceException.h"
#include "config/qt/ConfigDialog.h"
#include "settings/Settings.h"
#include "system/Alerts.h"
#include "system/DisplayModes.h"
#include "system/Quit.h"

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
        sys::DisplayModes* modes = sys::GetDisplayModes();
        const int32_t index = dialog->values.videoModeIndex;
        const bool modeKnown = modes && modes->Enumerate(index).has_value();
        if (!modeKnown)
            std::fprintf(stderr,
                         "quorvane: display mode %d could not be looked up; the stored "
                         "full-screen mode and its number are kept\n",
                         index);
        if (Settings::SaveAfterConfirmation(store_, dialog->values, modes)) return true;
        // A signal during the wait: the program is ending, and nothing was written.
        if (sys::QuitRequested()) return false;
        const std::string reason = store_.LastError();
        if (reason.empty()) {
            if (modeKnown) std::fprintf(stderr, "quorvane: the settings could not be written\n");
            return true;
        }
        sys::AfxMessageBox("The settings could not be saved (" + reason +
                           "). The settings file is unchanged.");
        return false;
    });
    dialog->DoModal();
}
