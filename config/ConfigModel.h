#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/FieldTexts.h"
#include "settings/ConfigValues.h"
#include "system/DisplayModes.h"
#include "system/ProfileStore.h"

// What the configuration dialog (template 102) does, whatever toolkit draws it: which
// control edits which value, the switches with their faces and tips, the rules that
// keep a ball kind and a texture on, the colour packing and the video-mode texts.
class ConfigModel {
public:
    static constexpr int kTemplateId = 102;
    static constexpr int kVideoModeList = 1006;
    static constexpr int kAboutButton = 57664;
    static constexpr int kOkButton = 1;
    static constexpr int kCancelButton = 2;
    static constexpr int kFirstColourButton = 1042;
    static constexpr int kSecondColourButton = 1041;

    static constexpr const char* kTitle = "Quorvane 2.0";
    static constexpr const char* kSorryCaption = "Sorry .";
    static constexpr const char* kNeedTexture = "You must select at least one texture .";
    static constexpr const char* kNeedBallKind = "You must select at least one type of Ball  .";
    static constexpr const char* kCancelTip = "Abort configuration ..";
    static constexpr const char* kOkTip = "Exit and save Configuration ..";
    // The video-mode list where the compositor sets the outputs' modes (Wayland).
    static constexpr const char* kVideoModeByCompositor = "Set by the compositor";
    static constexpr const char* kVideoModeTipByCompositor =
        "The compositor sets the outputs' modes: the saver covers every output at its own "
        "size.";

    enum class Group { None, BallKind, Texture };

    // Bitmap ids of a button's faces.
    struct Faces {
        uint16_t normal, pressed, hover, disabled;
    };

    struct Switch {
        int id;
        bool ConfigValues::*field;
        Group group;
        Faces on;
        Faces off;
        const char* tipOn;
        const char* tipOff;
    };

    struct FixedButton {
        int id;
        Faces faces;
    };

    struct Tip {
        int id;
        const char* text;
    };

    // An edit field: the setting whose option names its control and range, and the
    // dialog's field it fills (one of the two members is set).
    struct EditField {
        const char* setting;
        uint32_t ConfigValues::*whole;
        float ConfigValues::*real;
    };

    // In the order the dialog gives each switch its faces at start-up.
    static std::span<const Switch> Switches();
    // Buttons whose look never changes; a missing face among them means no dialog.
    static std::span<const FixedButton> FixedButtons();
    static std::span<const Tip> Tips();
    // In the order the dialog checks them when OK is pressed.
    static std::span<const EditField> EditFields();
    static const Switch* FindSwitch(int id);

    // Flips switch `id` in `values`. When that would turn off the last switch of its
    // group the flip is undone and the refusal's text comes back; otherwise nullptr.
    static const char* Flip(ConfigValues& values, int id);
    // red + green * 256 + blue * 65536 of the fields truncated toward zero, low 8 bits each.
    static uint32_t PackColour(const float rgb[3]);
    // The list entry of a display mode, as the platform's list shows it.
    static std::string VideoModeText(const sys::DisplayMode& mode);
    // The entry the video-mode list starts on, so it shows the mode full-screen runs will
    // use: the stored number when it names an entry, else the first entry that is the
    // stored mode, else the first that is the mode in use; -1 when there is none.
    static int VideoModeToSelect(std::span<const sys::DisplayMode> modes, int32_t storedIndex,
                                 const std::optional<sys::DisplayMode>& storedMode,
                                 const std::optional<sys::DisplayMode>& current);
    // The video-mode list as the dialog opens: one text per mode of the enumeration, in
    // its order up to the first number it has no mode for; the entry to select (-1:
    // none); and the index the dialog keeps (the stored Number when nothing is selected).
    // Where modes do not apply (Wayland) the list is one entry that says why, not to be
    // chosen, with a tip naming the stored mode; the index is the stored Number.
    struct VideoModeList {
        std::vector<std::string> texts;
        int selected = -1;
        int32_t index = -1;
        bool choosable = true;
        std::string tip;  // empty: the list's usual tip
    };
    static VideoModeList ListVideoModes(sys::DisplayModes* modes, sys::ProfileStore& store,
                                        bool modesApply = true);
    // The dialog's colour field behind colour button `id`.
    static float* Colour(ConfigValues& values, int id);

    // The twelve edit fields in exchange order, with the option table's controls and
    // ranges. Showing writes every text; saving reads and checks each, and the first
    // field refused shows its message (exclamation, the application's name as caption),
    // takes the focus and ends the pass, so the fields after it keep their values.
    // False when a field was refused.
    static bool ExchangeFields(ConfigValues& values, bool saveAndValidate, FieldTexts& texts);
    // The save after OK has validated the fields. False when the dialog must stay open:
    // the store refused with a reason (shown in a box) or the program is ending. The
    // display values and Number are left as stored unless values.videoModeApplies.
    static bool SaveConfirmed(sys::ProfileStore& store, const ConfigValues& values,
                              sys::DisplayModes* modes);
};
