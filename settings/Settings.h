#pragma once

#include <string>

#include "platform/DisplayModes.h"
#include "platform/ProfileStore.h"
#include "settings/ConfigValues.h"

class Scene;

// The one section "Configuration" of named values: every reader with its defaults and
// conversions, and the writer that runs after the dialog is confirmed.
class Settings {
public:
    static constexpr const char* kSection = "Configuration";
    static constexpr const char* kCompanyKey = "Tessary Screen Savers.";

    // Every value the dialog edits (NoBalls .. Interact); Number is not among them.
    static ConfigValues LoadForDialog(platform::ProfileStore& store);
    // Number, default -1.
    static int32_t ReadVideoModeIndex(platform::ProfileStore& store);
    // Writes every value. The display values come from the mode numbered
    // values.videoModeIndex; when that lookup fails they keep their stored contents and
    // the result is false. Commits the store.
    static bool SaveAfterConfirmation(platform::ProfileStore& store, const ConfigValues& values,
                                      platform::DisplayModes* modes);
    // The five display values for the full-screen switch (-1 frequency/flags: any).
    static platform::DisplayMode ReadFullScreenMode(platform::ProfileStore& store);
    // Copies every scene setting into the scene's fields with its conversion.
    static void ApplyToScene(platform::ProfileStore& store, Scene& scene, bool preview);
};
