/*
 * Holds one row per setting and serves the rows as a list, by either of their two names, and as
 * the range a value is clamped to. The readers in Settings.cpp find a row by its stored name, fall
 * back to its default when the store has no value, and pass numbers other than flags through
 * ClampToRange. SaverValues takes its defaults from the same rows, so a default changed here
 * reaches the dialog, the saver and a scene made without a store. The rows are constant and live
 * as long as the program, so pointers to them stay valid.
 */
#include "settings/OptionTable.h"

#include <cmath>

namespace {

using K = OptionKind;

// Ranges are exactly what the configuration dialog accepts on OK.
constexpr Option kOptions[] = {
    {"NoBalls", K::Count, 8, 0, 1000, 1009, "balls", "Balls", "Number of bouncing balls."},
    {"BaDetail", K::Count, 10, 1, 100, 1012, "ball-detail", "Ball detail",
     "How finely the balls are divided into facets."},
    {"BaRadMin", K::TextReal, 5, 0, 100, 1019, "radius-min", "Smallest radius",
     "Smallest ball radius."},
    {"BaRadMax", K::TextReal, 15, 0, 100, 1021, "radius-max", "Largest radius",
     "Largest ball radius."},
    {"BaExp", K::TextReal, 3, 0, 100, 1033, "explosion", "Explosion size",
     "Size of the explosions."},
    {"NoLights", K::Count, 3, 0, 8, 1010, "lights", "Lights", "Number of coloured lights."},
    {"PhyGForce", K::StoredReal, 19, 0, 1000, 1011, "gravity", "Gravity",
     "Gravity on the balls and particles."},
    {"LightnDi", K::Count, 40, 0, 200, 1014, "lightning-distance", "Lightning distance",
     "Largest distance at which lightning joins two balls."},
    {"LightnDa", K::Count, 8, 1, 10, 1015, "lightning-detail", "Lightning detail",
     "Detail of the lightning bolts."},
    {"BaSolid", K::Flag, 1, 0, 1, 1025, "solid", "Solid balls", "Balls may be drawn solid."},
    {"BaWire", K::Flag, 1, 0, 1, 1026, "wireframe", "Wire-frame balls",
     "Balls may be drawn as wire frames."},
    {"BaText", K::Flag, 1, 0, 1, 1027, "textured", "Textured balls",
     "Balls may be drawn textured."},
    {"BTLuxo", K::Flag, 1, 0, 1, 1028, "luxo", "Luxo Jr. texture",
     "The \"Luxo Jr.\" ball texture may be used."},
    {"BTMarb", K::Flag, 1, 0, 1, 1045, "marble", "Marble texture",
     "Marble ball texture may be used."},
    {"BTWood", K::Flag, 1, 0, 1, 1046, "wood", "Wood texture", "Wood ball texture may be used."},
    {"BTChe1", K::Flag, 1, 0, 1, 1031, "checker1", "Checker 1 texture",
     "First checker ball texture may be used."},
    {"BTChe2", K::Flag, 1, 0, 1, 1032, "checker2", "Checker 2 texture",
     "Second checker ball texture may be used."},
    {"BgNumSta", K::StoredReal, 1500, 0, 20000, 1035, "stars", "Stars",
     "Number of stars in the sky."},
    {"BgDetail", K::TextReal, 1.5, 0, 2, 1039, "background-detail", "Background detail",
     "Detail of the sky's texture."},
    {"BgCo1R", K::Channel, 250, 0, 255, 1042, "colour1-red", "First colour, red",
     "Red of the sky's first colour."},
    {"BgCo1G", K::Channel, 153, 0, 255, 1042, "colour1-green", "First colour, green",
     "Green of the sky's first colour."},
    {"BgCo1B", K::Channel, 22, 0, 255, 1042, "colour1-blue", "First colour, blue",
     "Blue of the sky's first colour."},
    {"BgCo2R", K::Channel, 60, 0, 255, 1041, "colour2-red", "Second colour, red",
     "Red of the sky's second colour."},
    {"BgCo2G", K::Channel, 160, 0, 255, 1041, "colour2-green", "Second colour, green",
     "Green of the sky's second colour."},
    {"BgCo2B", K::Channel, 240, 0, 255, 1041, "colour2-blue", "Second colour, blue",
     "Blue of the sky's second colour."},
    {"TiShowTi", K::StoredReal, 5, 0, 3600, 1017, "title-time", "Title time",
     "Seconds the title is shown before it fades."},
    {"TexFps", K::Flag, 0, 0, 1, 1008, "fps", "Show frame rate", "Show the frame rate."},
    {"TexVerb", K::Flag, 1, 0, 1, 1044, "verbose", "Verbose start-up",
     "Print the start-up console."},
    {"Interact", K::Flag, 0, 0, 1, 1060, "interact", "Particle ball interaction",
     "Particles and balls interact."},
    // Hosts run a saver on each monitor themselves: their settings tools leave this out.
    {"AllMonitors", K::Flag, 0, 0, 1, 1061, "all-monitors", "Scene on every monitor",
     "Full screen shows the scene on every monitor, not only on the primary one with the "
     "others black. A host runs a saver on each monitor itself, so for a host's run it "
     "changes nothing.",
     HostControl::None},
    {"FrameDelay", K::Count, 0, 0, 100000, 0, "delay", "Frame rate",
     "Shortest time from one frame to the next, in microseconds (XScreenSaver's delay); 0 for "
     "no limit.",
     HostControl::FrameRate},
    {"MaxFps", K::Count, 0, 0, 1000, 0, "max-fps", "Frame-rate cap",
     "Most frames a second; 0 for no limit.", HostControl::None},
};

}  // namespace

// The three channel rows of a background colour share one dialogControl, and rows without a
// control have 0, so a control id does not identify a row. The two names do.
std::span<const Option> Options() { return kOptions; }

// Compares the characters, not the pointers, so any text with the same content matches; upper and
// lower case differ.
const Option* FindOption(std::string_view setting) {
    for (const Option& o : kOptions)
        if (setting == o.setting) return &o;
    return nullptr;
}

// The name is matched as the table spells it, so leading dashes must be gone before the call.
const Option* FindHostOption(std::string_view hostOption) {
    for (const Option& o : kOptions)
        if (hostOption == o.hostOption) return &o;
    return nullptr;
}

// For NoBalls, with a range of 0 to 1000, 1200.7 gives 1000, -3 gives 0 and 12.9 gives 12. For
// BgDetail, a text real from 0 to 2, 2.7 gives 2 while 1.5 keeps its fraction.
double ClampToRange(const Option& option, double value) {
    // Must come first: comparisons with NaN are false, so it would pass both limits unchanged.
    // Infinities need no such case, since they clamp to a limit.
    if (std::isnan(value)) return option.defaultValue;
    if (value < option.min) value = option.min;
    if (value > option.max) value = option.max;
    // Cannot leave the range again, because the limits of these kinds are whole numbers. A flag of
    // 0.5 becomes 0, and one of 5 has already been clamped to 1.
    if (option.kind != OptionKind::TextReal) value = std::trunc(value);
    return value;
}
