#include "app/win32/SaverApp.h"
#include "config/win32/ConfigurationRun.h"

void SaverApp::RunConfiguration() {
    // A handle that names no window (any more) gets a dialog of its own.
    RunConfigurationDialog(store_, IsWindow(configurationOwner) ? configurationOwner : nullptr);
}
