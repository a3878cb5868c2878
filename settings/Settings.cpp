/*
 * Moves settings between a profile store and the two records the program uses: ConfigValues for
 * the dialog and SaverValues for the scene. Loading takes the default and range of a setting from
 * the option table, so both records see the same limits, whatever the store holds. Saving writes
 * the dialog's record back in the stored forms, whole numbers as double words and text reals as
 * "%f" text, and then commits once. The display mode has no row in the table and is read and
 * written without clamping.
 */
#include "settings/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/ParseNumber.h"
#include "settings/OptionTable.h"

namespace {

using sys::ProfileStore;

// The store answers unsigned, so a default of -1 comes back as 4294967295. Callers that need the
// sign cast to int32_t.
uint32_t Int(ProfileStore& store, const char* name, int32_t defaultValue) {
    return store.GetProfileInt(Settings::kSection, name, defaultValue);
}

// Any stored number but 0 is on; nothing stored is the table's default.
bool Flag(ProfileStore& store, const char* name) {
    return Int(store, name, static_cast<int32_t>(FindOption(name)->defaultValue)) != 0;
}

double Real(ProfileStore& store, const char* name, const char* defaultValue) {
    // atof in the C locale: Qt sets the user's locale, whose decimal comma would misread
    // every stored real.
    return ParseNumberOrZero(store.GetProfileString(Settings::kSection, name, defaultValue));
}

// A user setting read from the store and brought into the range the dialog accepts: a
// hand-edited file can never ask for more than the dialog can. Whole numbers are taken
// signed, so a stored -1 is the smallest value, not four billion.
double Ranged(ProfileStore& store, const char* name) {
    // The name must be in the option table; the lookup's result is used unchecked.
    const Option& option = *FindOption(name);
    double value;
    if (option.kind == OptionKind::TextReal) {
        char defaultText[32];
        std::snprintf(defaultText, sizeof defaultText, "%g", option.defaultValue);
        value = Real(store, name, defaultText);
    } else {
        value = static_cast<int32_t>(Int(store, name, static_cast<int32_t>(option.defaultValue)));
    }
    return ClampToRange(option, value);
}

uint32_t Count(ProfileStore& store, const char* name) {
    // No row has a minimum below 0, so the clamped value is never negative here.
    return static_cast<uint32_t>(Ranged(store, name));
}

float RangedFloat(ProfileStore& store, const char* name) {
    // The largest limit read through here is 20000, which a float holds exactly.
    return static_cast<float>(Ranged(store, name));
}

// Truncation toward zero that saturates instead of overflowing.
int32_t TruncateToInt(double value) {
    // NaN would fail both comparisons below and reach the cast, which is undefined for it, as it
    // is for values outside the int range.
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A dialog real stored as a double word: truncated toward zero, the 32 bits kept.
int32_t TruncateToStored(float value) {
    double d = std::trunc(static_cast<double>(value));
    if (std::isnan(d)) return 0;
    // From here up the value no longer fits 32 bits, so it is stored with all bits set, which is
    // -1 when read signed.
    if (d >= 4294967295.0) return -1;
    // The upper half of the unsigned range goes through uint32_t to keep its bits: 3000000000 is
    // stored as -1294967296. Casting straight to int32_t would be undefined.
    if (d > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return static_cast<int32_t>(static_cast<uint32_t>(d));
    // Small and negative values end here: -2.9 gives -2, and anything below the int range gives
    // its smallest value.
    return TruncateToInt(d);
}

// "%f" of the value widened to double, independent of the locale.
std::string FormatReal(float value) {
    // Ample room: the largest float has 39 digits before the point, so with sign, point and six
    // decimals it takes 47 characters.
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::fixed, 6);
    if (ec != std::errc()) return "0.000000";
    return std::string(buffer, ptr);
}

void WriteInt(ProfileStore& store, const char* name, int32_t value) {
    store.WriteProfileInt(Settings::kSection, name, value);
}

void WriteReal(ProfileStore& store, const char* name, float value) {
    store.WriteProfileString(Settings::kSection, name, FormatReal(value));
}

}  // namespace

// Numbers arrive clamped, so the dialog opens with values it would accept itself. videoModeApplies
// is not a stored setting and keeps its default of true; the caller has to change it where it does
// not hold.
ConfigValues Settings::LoadForDialog(ProfileStore& store) {
    ConfigValues v;
    v.showFps = Flag(store, "TexFps");
    v.verboseStartup = Flag(store, "TexVerb");
    v.interaction = Flag(store, "Interact");
    v.allMonitors = Flag(store, "AllMonitors");
    v.solid = Flag(store, "BaSolid");
    v.wireframe = Flag(store, "BaWire");
    v.texture = Flag(store, "BaText");
    v.luxo = Flag(store, "BTLuxo");
    v.marble = Flag(store, "BTMarb");
    v.wood = Flag(store, "BTWood");
    v.checker1 = Flag(store, "BTChe1");
    v.checker2 = Flag(store, "BTChe2");

    v.balls = Count(store, "NoBalls");
    v.lights = Count(store, "NoLights");
    v.ballDetail = Count(store, "BaDetail");
    v.lightningDistance = Count(store, "LightnDi");
    v.lightningDetail = Count(store, "LightnDa");

    // These are stored as whole numbers though the dialog edits them as reals, so a gravity saved
    // as 19.7 comes back as 19.
    v.gravity = RangedFloat(store, "PhyGForce");
    v.stars = RangedFloat(store, "BgNumSta");
    v.titleTime = RangedFloat(store, "TiShowTi");
    v.colour1[0] = RangedFloat(store, "BgCo1R");
    v.colour1[1] = RangedFloat(store, "BgCo1G");
    v.colour1[2] = RangedFloat(store, "BgCo1B");
    v.colour2[0] = RangedFloat(store, "BgCo2R");
    v.colour2[1] = RangedFloat(store, "BgCo2G");
    v.colour2[2] = RangedFloat(store, "BgCo2B");

    // Kept as text in the store, so these four keep their fraction.
    v.radiusMin = RangedFloat(store, "BaRadMin");
    v.radiusMax = RangedFloat(store, "BaRadMax");
    v.explosionSize = RangedFloat(store, "BaExp");
    v.backgroundDetail = RangedFloat(store, "BgDetail");

    v.videoModeIndex = ReadVideoModeIndex(store);
    return v;
}

int32_t Settings::ReadVideoModeIndex(ProfileStore& store) {
    // Number has no row in the option table, so it cannot go through Ranged. It is returned as
    // stored, or -1 when nothing is stored.
    return static_cast<int32_t>(Int(store, "Number", -1));
}

// The settings are written and committed whether or not a display mode is found. The result is
// true only when the commit succeeded and a mode was found, so false does not mean that nothing
// was saved.
bool Settings::SaveAfterConfirmation(ProfileStore& store, const ConfigValues& v,
                                     sys::DisplayModes* modes) {
    std::optional<sys::DisplayMode> mode;
    // A null modes leaves the mode empty, just like an index for which Enumerate finds none.
    if (modes) mode = modes->Enumerate(v.videoModeIndex);
    // Without a mode the stored one stays, and so does the index it belongs to.
    if (mode) {
        // The index and the five mode values are written together, so they keep describing the
        // same mode.
        WriteInt(store, "Number", v.videoModeIndex);
        WriteInt(store, "PelsWidth", mode->pelsWidth);
        WriteInt(store, "PelsHeight", mode->pelsHeight);
        WriteInt(store, "BitsPerPel", mode->bitsPerPel);
        WriteInt(store, "DisplayFrequency", mode->displayFrequency);
        WriteInt(store, "DisplayFlags", mode->displayFlags);
    }

    // Values are written as the dialog holds them, without clamping; the range is applied when
    // they are read.
    WriteInt(store, "NoBalls", static_cast<int32_t>(v.balls));
    WriteInt(store, "NoLights", static_cast<int32_t>(v.lights));
    WriteInt(store, "BaDetail", static_cast<int32_t>(v.ballDetail));
    WriteInt(store, "LightnDi", static_cast<int32_t>(v.lightningDistance));
    WriteInt(store, "LightnDa", static_cast<int32_t>(v.lightningDetail));
    // The same three values under a second set of names. The loading functions read the names
    // above, so a change to one set belongs in both.
    WriteInt(store, "DeBalls", static_cast<int32_t>(v.ballDetail));
    WriteInt(store, "DiLightn", static_cast<int32_t>(v.lightningDistance));
    WriteInt(store, "DeLightn", static_cast<int32_t>(v.lightningDetail));

    // The fraction is dropped on saving: 19.8 is stored as 19.
    WriteInt(store, "PhyGForce", TruncateToStored(v.gravity));
    WriteInt(store, "GForce", TruncateToStored(v.gravity));
    WriteInt(store, "BgNumSta", TruncateToStored(v.stars));
    WriteInt(store, "TiShowTi", TruncateToStored(v.titleTime));
    WriteInt(store, "BgCo1R", TruncateToStored(v.colour1[0]));
    WriteInt(store, "BgCo1G", TruncateToStored(v.colour1[1]));
    WriteInt(store, "BgCo1B", TruncateToStored(v.colour1[2]));
    WriteInt(store, "BgCo2R", TruncateToStored(v.colour2[0]));
    WriteInt(store, "BgCo2G", TruncateToStored(v.colour2[1]));
    WriteInt(store, "BgCo2B", TruncateToStored(v.colour2[2]));

    WriteInt(store, "TexFps", v.showFps ? 1 : 0);
    WriteInt(store, "TexVerb", v.verboseStartup ? 1 : 0);
    WriteInt(store, "Interact", v.interaction ? 1 : 0);
    WriteInt(store, "AllMonitors", v.allMonitors ? 1 : 0);
    WriteInt(store, "BaSolid", v.solid ? 1 : 0);
    WriteInt(store, "BaWire", v.wireframe ? 1 : 0);
    WriteInt(store, "BaText", v.texture ? 1 : 0);
    WriteInt(store, "BTLuxo", v.luxo ? 1 : 0);
    WriteInt(store, "BTMarb", v.marble ? 1 : 0);
    WriteInt(store, "BTWood", v.wood ? 1 : 0);
    WriteInt(store, "BTChe1", v.checker1 ? 1 : 0);
    WriteInt(store, "BTChe2", v.checker2 ? 1 : 0);

    // Written as text with six decimals, so 1.5 is stored as "1.500000".
    WriteReal(store, "BaRadMin", v.radiusMin);
    WriteReal(store, "BaRadMax", v.radiusMax);
    WriteReal(store, "BaExp", v.explosionSize);
    WriteReal(store, "BgDetail", v.backgroundDetail);

    // Comes after the last write, so one commit covers the whole record.
    const bool committed = store.Commit();
    return committed && mode.has_value();
}

// Gives a mode only when both width and height are stored; the other three values have fallbacks
// and cannot make it absent.
std::optional<sys::DisplayMode> Settings::ReadFullScreenMode(ProfileStore& store) {
    // The store answers a missing value with the default it is given; no size is this.
    constexpr int32_t kAbsent = std::numeric_limits<int32_t>::min();
    // The marker survives the trip through the store's unsigned result, because the cast back to
    // int32_t restores the same bits.
    const auto width = static_cast<int32_t>(Int(store, "PelsWidth", kAbsent));
    const auto height = static_cast<int32_t>(Int(store, "PelsHeight", kAbsent));
    if (width == kAbsent || height == kAbsent) return std::nullopt;
    sys::DisplayMode mode;
    mode.pelsWidth = width;
    mode.pelsHeight = height;
    mode.bitsPerPel = static_cast<int32_t>(Int(store, "BitsPerPel", 16));
    mode.displayFrequency = static_cast<int32_t>(Int(store, "DisplayFrequency", -1));
    mode.displayFlags = static_cast<int32_t>(Int(store, "DisplayFlags", -1));
    return mode;
}

// SaverValues starts out with the table's defaults, so a field that is not assigned here keeps its
// default silently, whatever the store holds. A new setting needs a line here as well as its
// field.
SaverValues Settings::LoadForSaver(ProfileStore& store, bool preview) {
    SaverValues v;
    v.showStatistics = Flag(store, "TexFps");
    v.verbose = Flag(store, "TexVerb");
    // A preview never prints the start-up console, even with the flag stored as on.
    if (preview) v.verbose = false;
    v.interact = Flag(store, "Interact");
    v.lightCount = static_cast<int>(Count(store, "NoLights"));
    // Clamping and truncation come before the factor: a stored 19 gives 190, and the largest value
    // is 10000. SaverValues converts its default the same way, and the two must stay alike.
    v.gForce = TruncateToInt(Ranged(store, "PhyGForce") * 10.0);
    v.lightningDistance = static_cast<int>(Count(store, "LightnDi"));
    // The bolt subdivision loop never ends outside 1..10.
    v.lightningDetail = static_cast<int>(Count(store, "LightnDa"));
    v.ballCount = static_cast<int>(Count(store, "NoBalls"));
    v.ballDetail = static_cast<int>(Count(store, "BaDetail"));
    v.ballRadiusMin = RangedFloat(store, "BaRadMin");
    v.ballRadiusMax = RangedFloat(store, "BaRadMax");
    v.explosionSize = RangedFloat(store, "BaExp");
    v.solidBalls = Flag(store, "BaSolid");
    v.wireBalls = Flag(store, "BaWire");
    v.texturedBalls = Flag(store, "BaText");
    v.useLuxo = Flag(store, "BTLuxo");
    v.useMarble = Flag(store, "BTMarb");
    v.useWood = Flag(store, "BTWood");
    v.useChecker1 = Flag(store, "BTChe1");
    v.useChecker2 = Flag(store, "BTChe2");
    v.starCount = static_cast<int>(Count(store, "BgNumSta"));
    // The saver uses whole steps where the dialog keeps the fraction: 1.5 becomes 1, so the range
    // of 0 to 2 leaves 0, 1 and 2.
    v.backgroundDetail = TruncateToInt(Ranged(store, "BgDetail"));
    v.backgroundColour1 = Vec3(RangedFloat(store, "BgCo1R"), RangedFloat(store, "BgCo1G"),
                               RangedFloat(store, "BgCo1B"));
    v.backgroundColour2 = Vec3(RangedFloat(store, "BgCo2R"), RangedFloat(store, "BgCo2G"),
                               RangedFloat(store, "BgCo2B"));
    v.titleTime = static_cast<int>(Count(store, "TiShowTi"));
    v.allMonitors = Flag(store, "AllMonitors");
    // The frame budget is read for the saver only. ConfigValues has no fields for it, so saving
    // from the dialog leaves the stored values alone.
    v.frameDelay = static_cast<int>(Count(store, "FrameDelay"));
    v.maxFps = static_cast<int>(Count(store, "MaxFps"));
    return v;
}
