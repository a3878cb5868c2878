#pragma once

#include <optional>
#include <string>

#include "settings/ConfigValues.h"
#include "settings/SaverValues.h"
#include "system/DisplayModes.h"
#include "system/ProfileStore.h"

// The one section "Configuration" of named values: every reader with its defaults and
// conversions, and the writer that runs after the dialog is confirmed.
class Settings {
public:
    static constexpr const char* kSection = "Configuration";
    static constexpr const char* kCompanyKey = "Tessary Screen Savers.";

    // Every value the dialog edits (NoBalls .. Interact); Number is not among them.
    static ConfigValues LoadForDialog(sys::ProfileStore& store);
    // Number, default -1.
    static int32_t ReadVideoModeIndex(sys::ProfileStore& store);
    // Writes every value. The display values come from the mode numbered
    // values.videoModeIndex; when that lookup fails they keep their stored contents and
    // the result is false. Commits the store.
    static bool SaveAfterConfirmation(sys::ProfileStore& store, const ConfigValues& values,
                                      sys::DisplayModes* modes);
    // The five display values for the full-screen switch (-1 frequency/flags: any).
    // Nothing when no mode is stored (PelsWidth or PelsHeight missing or unreadable):
    // the saver then keeps the mode in use.
    static std::optional<sys::DisplayMode> ReadFullScreenMode(sys::ProfileStore& store);
    // Every scene setting with its range and conversion; preview mode never prints the
    // start-up console.
    static SaverValues LoadForSaver(sys::ProfileStore& store, bool preview);
};
