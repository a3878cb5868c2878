/*
 * Holds the rules of the configuration dialog apart from any widgets: tables that describe the
 * controls, and functions that flip switches, pick a video mode, exchange the edit fields and
 * save. The functions work on the values, field texts and store handed to them, and report a
 * refusal by a message or a false result. Saving reads only the ConfigValues, so ExchangeFields
 * must have copied the typed texts into them before SaveConfirmed is called.
 */
#include "config/ConfigModel.h"

#include <cmath>
#include <cstdio>

#include "config/FieldRules.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"
#include "system/Alerts.h"
#include "system/Quit.h"

namespace {

using Group = ConfigModel::Group;

// Each row gives the control id, the setting, the group, the faces for on and off, and the tips
// for on and off. Flip keeps at least one switch on in a group other than None; a new row joins
// that check through its group alone.
constexpr ConfigModel::Switch kSwitches[] = {
    {1025,
     &ConfigValues::solid,
     Group::BallKind,
     {243, 250, 244, 250},
     {250, 243, 249, 243},
     "Solid ON",
     "Solid OFF"},
    {1026,
     &ConfigValues::wireframe,
     Group::BallKind,
     {251, 254, 255, 251},
     {254, 251, 227, 251},
     "Wireframe ON",
     "Wireframe OFF"},
    {1027,
     &ConfigValues::texture,
     Group::BallKind,
     {248, 247, 246, 248},
     {247, 248, 245, 248},
     "Texture ON",
     "Texture OFF"},
    {1028,
     &ConfigValues::luxo,
     Group::Texture,
     {239, 241, 240, 241},
     {241, 239, 242, 241},
     "Luxo Jr. ON",
     "Luxo Jr. OFF"},
    {1046,
     &ConfigValues::wood,
     Group::Texture,
     {207, 210, 208, 210},
     {210, 207, 209, 210},
     "Wood ON",
     "Wood OFF"},
    {1045,
     &ConfigValues::marble,
     Group::Texture,
     {222, 218, 223, 218},
     {218, 222, 225, 218},
     "Marble ON",
     "Marble OFF"},
    {1032,
     &ConfigValues::checker2,
     Group::Texture,
     {224, 220, 219, 220},
     {220, 224, 221, 220},
     "Checker 2 ON",
     "Checker 2 OFF"},
    {1031,
     &ConfigValues::checker1,
     Group::Texture,
     {253, 229, 228, 229},
     {229, 253, 230, 229},
     "Checker 1 ON",
     "Checker 1 OFF"},
    {1008,
     &ConfigValues::showFps,
     Group::None,
     {268, 263, 262, 263},
     {263, 268, 264, 263},
     "Show Fps ON",
     "Show Fps OFF"},
    {1044,
     &ConfigValues::verboseStartup,
     Group::None,
     {265, 267, 266, 267},
     {267, 265, 261, 267},
     "Verbose Startup ON",
     "Verbose Startup OFF"},
    {1060,
     &ConfigValues::interaction,
     Group::None,
     {269, 271, 270, 271},
     {271, 269, 272, 271},
     "Particle Ball Interaction ON",
     "Particle Ball Interaction OFF"},
    {1061,
     &ConfigValues::allMonitors,
     Group::None,
     {273, 275, 274, 275},
     {275, 273, 276, 275},
     "All Monitors ON: a scene on every monitor",
     "All Monitors OFF: the scene on the primary monitor, the others black"},
};

// Buttons without an on/off state, so one set of faces is enough for each.
constexpr ConfigModel::FixedButton kFixedButtons[] = {
    {ConfigModel::kCancelButton, {203, 201, 211, 201}},
    {ConfigModel::kOkButton, {216, 212, 215, 212}},
    {ConfigModel::kAboutButton, {213, 214, 217, 214}},
    {ConfigModel::kFirstColourButton, {235, 237, 236, 235}},
    {ConfigModel::kSecondColourButton, {231, 233, 232, 231}},
};

// Control 1008 has a row here and one in kSwitches; a caller that applies both must set the
// switch's tip last if the tip is to name the state.
constexpr ConfigModel::Tip kTips[] = {
    {57664, "Show info about Quorvane .."},
    {1006, "Select videomode .."},
    {1008, "Enable if frames per second shall displayed."},
    {1009, "Number of bouncing balls."},
    {1012, "Detail of ball segmentation."},
    {1014, "Maximum distance for lightnings."},
    {1015, "Detail for lightnings."},
    {1010, "Number of spinning lights."},
    {1011, "G-Force on particles and balls."},
    {1019, "Radius minimum."},
    {1021, "Radius maximum."},
    {1033, "Size of explosions."},
    {1039, "Detail of background."},
    {1035, "Number of stars in background."},
    {1042, "First color of background."},
    {1041, "Second color of background."},
    {1017, "Time to show title."},
};

// Exactly one of the two member pointers is set in each row: the first for whole numbers, the
// second for reals. The order of the rows is the order of checking, so it decides which of several
// bad fields is reported.
constexpr ConfigModel::EditField kEditFields[] = {
    {"NoBalls", &ConfigValues::balls, nullptr},
    {"PhyGForce", nullptr, &ConfigValues::gravity},
    {"NoLights", &ConfigValues::lights, nullptr},
    {"BaDetail", &ConfigValues::ballDetail, nullptr},
    {"LightnDi", &ConfigValues::lightningDistance, nullptr},
    {"LightnDa", &ConfigValues::lightningDetail, nullptr},
    {"BaExp", nullptr, &ConfigValues::explosionSize},
    {"BaRadMax", nullptr, &ConfigValues::radiusMax},
    {"BaRadMin", nullptr, &ConfigValues::radiusMin},
    {"TiShowTi", nullptr, &ConfigValues::titleTime},
    {"BgDetail", nullptr, &ConfigValues::backgroundDetail},
    {"BgNumSta", nullptr, &ConfigValues::stars},
};

// Low eight bits of the value truncated toward zero; fields loaded from a stored -1
// hold about 4.29e9, beyond int.
uint32_t LowByte(float v) {
    // A NaN or an infinity cannot be converted to an integer, so it counts as 0.
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(double(v));
    // The remainder has the sign of t, so a negative one is moved up by 256: -1 becomes 255, and
    // 256 becomes 0.
    const double wrapped = std::fmod(t, 256.0);
    return static_cast<uint32_t>(wrapped < 0 ? wrapped + 256.0 : wrapped) & 0xFF;
}

// Size, depth and rate as a switch request asks for them; a rate of -1 or the default
// (0), or a depth of 0 or less accepts any.
bool IsMode(const sys::DisplayMode& entry, const sys::DisplayMode& wanted) {
    // The arguments cannot be swapped: a depth of 0 or less is a wildcard only in the wanted mode,
    // and the size must match exactly.
    return entry.pelsWidth == wanted.pelsWidth && entry.pelsHeight == wanted.pelsHeight &&
           (wanted.bitsPerPel <= 0 || entry.bitsPerPel == wanted.bitsPerPel) &&
           sys::DisplayModes::RateMatches(entry.displayFrequency, wanted.displayFrequency);
}

// The lowest matching row wins, which matters when a wildcard rate fits several entries. Both no
// wanted mode and no match give -1.
int FirstEntryOf(std::span<const sys::DisplayMode> modes,
                 const std::optional<sys::DisplayMode>& wanted) {
    if (!wanted) return -1;
    for (size_t i = 0; i < modes.size(); ++i)
        if (IsMode(modes[i], *wanted)) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The spans look into constant tables that last as long as the program, so callers may keep them.
std::span<const ConfigModel::Switch> ConfigModel::Switches() { return kSwitches; }
std::span<const ConfigModel::FixedButton> ConfigModel::FixedButtons() { return kFixedButtons; }
std::span<const ConfigModel::Tip> ConfigModel::Tips() { return kTips; }
std::span<const ConfigModel::EditField> ConfigModel::EditFields() { return kEditFields; }

// Gives null for an id without a row in kSwitches.
const ConfigModel::Switch* ConfigModel::FindSwitch(int id) {
    for (const Switch& s : kSwitches)
        if (s.id == id) return &s;
    return nullptr;
}

// Returns null when the flip stands, or the message to show when it was undone. An unknown id also
// gives null and changes nothing.
const char* ConfigModel::Flip(ConfigValues& values, int id) {
    const Switch* s = FindSwitch(id);
    if (!s) return nullptr;
    bool& field = values.*s->field;
    // Flipped before the check, so the loop below sees the new state, this switch included.
    // Turning one on therefore passes at once; turning off the last one finds none on and is taken
    // back.
    field = !field;
    if (s->group == Group::None) return nullptr;
    for (const Switch& other : kSwitches)
        if (other.group == s->group && values.*other.field) return nullptr;
    field = !field;
    return s->group == Group::Texture ? kNeedTexture : kNeedBallKind;
}

// The bytes are blue, green, red from high to low: 0, 0, 255 packs to 255 * 65536 = 16711680.
uint32_t ConfigModel::PackColour(const float rgb[3]) {
    return LowByte(rgb[0]) + LowByte(rgb[1]) * 256u + LowByte(rgb[2]) * 65536u;
}

std::string ConfigModel::VideoModeText(const sys::DisplayMode& m) {
    // Four 32-bit numbers of at most 11 characters each and 21 fixed characters make 65, so the
    // text fits with its terminator.
    char text[96];
    if (m.displayFrequency != 0)
        std::snprintf(text, sizeof text, "%d x %d Pixel %d bpp. %d hz. ", m.pelsWidth, m.pelsHeight,
                      m.bitsPerPel, m.displayFrequency);
    else
        std::snprintf(text, sizeof text, "%d x %d Pixel %d bpp.", m.pelsWidth, m.pelsHeight,
                      m.bitsPerPel);
    return text;
}

// Tries the stored row number, then the stored mode's size, depth and rate, then the mode in use.
// With ten modes, a stored number of 12 is passed over and the stored mode is searched for; -1
// means that none of the three fits.
int ConfigModel::VideoModeToSelect(std::span<const sys::DisplayMode> modes, int32_t storedIndex,
                                   const std::optional<sys::DisplayMode>& storedMode,
                                   const std::optional<sys::DisplayMode>& current) {
    if (storedIndex >= 0 && static_cast<size_t>(storedIndex) < modes.size()) return storedIndex;
    const int stored = FirstEntryOf(modes, storedMode);
    return stored >= 0 ? stored : FirstEntryOf(modes, current);
}

// When modes apply, row i of the texts is mode i of the display, so a selected row is also the
// number to store. Otherwise the list has a single explanatory row, cannot be chosen from, and the
// display is not asked.
ConfigModel::VideoModeList ConfigModel::ListVideoModes(sys::DisplayModes* modes,
                                                       sys::ProfileStore& store, bool modesApply) {
    VideoModeList list;
    if (!modesApply) {
        // Xwayland's modes are emulated for one client: one chosen here would be refused
        // by the next X11 session's display.
        list.texts = {kVideoModeByCompositor};
        list.selected = 0;
        // The stored number is kept although row 0 is selected, because that row is a notice and
        // not a mode.
        list.index = Settings::ReadVideoModeIndex(store);
        list.choosable = false;
        const std::optional<sys::DisplayMode> stored = Settings::ReadFullScreenMode(store);
        list.tip = kVideoModeTipByCompositor;
        if (stored)
            list.tip += " The stored video mode, " + std::to_string(stored->pelsWidth) + " x " +
                        std::to_string(stored->pelsHeight) + ", applies to X11 sessions only.";
        else
            list.tip += " No video mode is stored: X11 sessions keep the mode in use.";
        return list;
    }
    std::vector<sys::DisplayMode> listed;
    std::optional<sys::DisplayMode> current;
    if (modes) {
        // Ends at the first empty answer. Modes and texts are added in pairs, so a row found in
        // one is valid in the other.
        for (int i = 0;; ++i) {
            const std::optional<sys::DisplayMode> m = modes->Enumerate(i);
            if (!m) break;
            listed.push_back(*m);
            list.texts.push_back(VideoModeText(*m));
        }
        current = modes->Enumerate(sys::DisplayModes::kCurrentSettings);
    }
    list.index = Settings::ReadVideoModeIndex(store);
    list.selected =
        VideoModeToSelect(listed, list.index, Settings::ReadFullScreenMode(store), current);
    // A mode found by the search replaces a number that no longer fits; with nothing selected the
    // stored number stays.
    if (list.selected >= 0) list.index = list.selected;
    return list;
}

// Points at the three floats inside the given values, so it is valid only as long as they are. Any
// id but the first button's means the second colour.
float* ConfigModel::Colour(ConfigValues& values, int id) {
    return id == kFirstColourButton ? values.colour1 : values.colour2;
}

// Stops at the first refused field. Fields earlier in the table have then already been stored,
// while the refused one and those after it keep their old values.
bool ConfigModel::ExchangeFields(ConfigValues& values, bool saveAndValidate, FieldTexts& texts) {
    for (const EditField& f : kEditFields) {
        // Used unchecked, so each setting name in kEditFields must have a row in the option table.
        const Option& o = *FindOption(f.setting);
        const int control = o.dialogControl;
        if (!saveAndValidate) {
            texts.SetText(control, f.whole ? FieldRules::ShowUnsigned(values.*f.whole)
                                           : FieldRules::ShowReal(values.*f.real));
            continue;
        }
        // Doubles as the flag: still empty after the check, it means the value was accepted.
        std::string refusal;
        if (f.whole) {
            const auto checked = FieldRules::CheckUnsigned(
                texts.Text(control), static_cast<uint32_t>(o.min), static_cast<uint32_t>(o.max));
            if (checked.value)
                values.*f.whole = *checked.value;
            else
                refusal = checked.message;
        } else {
            const auto checked = FieldRules::CheckReal(
                texts.Text(control), static_cast<float>(o.min), static_cast<float>(o.max));
            if (checked.value)
                values.*f.real = *checked.value;
            else
                refusal = checked.message;
        }
        if (!refusal.empty()) {
            sys::GetAlerts().Show(refusal, sys::ApplicationName(), sys::AlertIcon::Exclamation);
            texts.Refused(control);
            return false;
        }
    }
    return true;
}

// False comes back in two cases only: a quit request during the save, or a failure for which the
// store gives an error text.
bool ConfigModel::SaveConfirmed(sys::ProfileStore& store, const ConfigValues& values,
                                sys::DisplayModes* modes) {
    const int32_t index = values.videoModeIndex;
    // Without modes the lookup is skipped and modeKnown stays false, and the save is handed a null
    // display as well.
    if (!values.videoModeApplies) modes = nullptr;
    const bool modeKnown = modes && modes->Enumerate(index).has_value();
    if (!modeKnown && values.videoModeApplies)
        std::fprintf(stderr,
                     "quorvane: display mode %d could not be looked up; the stored "
                     "full-screen mode and its number are kept\n",
                     index);
    if (Settings::SaveAfterConfirmation(store, values, modes)) return true;
    // A signal during the wait: the program is ending, and nothing was written.
    if (sys::QuitRequested()) return false;
    // An error text tells a failed write, which the user gets to see, from a save that returned
    // false without one, which still counts as done here.
    const std::string reason = store.LastError();
    if (reason.empty()) {
        if (modeKnown) std::fprintf(stderr, "quorvane: the settings could not be written\n");
        return true;
    }
    sys::AfxMessageBox("The settings could not be saved (" + reason +
                       "). The settings file is unchanged.");
    return false;
}
