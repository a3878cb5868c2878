#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// How a setting is kept in the store and edited in the dialog.
enum class OptionKind {
    Count,       // double word, edited as a whole number
    StoredReal,  // double word, edited as a real and stored truncated
    TextReal,    // text written with "%f", read with atof
    Flag,        // double word 0 or 1
    Channel,     // double word 0..255, one channel of a background colour
};

// How a screen-saver host's settings tool shows an option.
enum class HostControl {
    Plain,      // a spin button, slider or check box, after the kind
    FrameRate,  // a pause between frames, shown as XScreenSaver's inverted "Frame rate" slider
    None,       // the command line, the settings file and the manual only
};

// One setting the user edits: where it is stored, what the dialog accepts, and how a
// screen-saver host passes it on the command line. Everything that lists settings (the
// dialog's ranges, the saver's reader, the command-line options, the host's settings
// description and the manual) reads this table, so they cannot drift apart.
struct Option {
    const char* setting;  // stored value name
    OptionKind kind;
    double defaultValue;
    double min, max;         // the dialog's range; flags 0..1
    int dialogControl;       // control id in the dialog, 0 for none
    const char* hostOption;  // command-line name without the leading "--"
    const char* label;       // short label for host settings tools
    const char* help;        // one line for --help and the manual (the dialog has its own)
    HostControl hostControl = HostControl::Plain;
};

// Every setting from NoBalls to Interact, in the store's order, AllMonitors, then the
// frame budget, which has no control in the dialog.
std::span<const Option> Options();
// nullptr when the name is not a setting of the table.
const Option* FindOption(std::string_view setting);
const Option* FindHostOption(std::string_view hostOption);

// The value brought into the option's range; NaN gives the default. Counts and stored
// reals are whole numbers, so they are truncated toward zero after clamping.
double ClampToRange(const Option& option, double value);
