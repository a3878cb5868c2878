/*
 * Checks the path of the settings between stored text, the running scene and the configuration
 * dialog. Text placed in a memory store is read once through ApplySettingsToScene, whose result
 * Apply copies out of a short-lived scene, and once through LoadForDialog, so both readers can be
 * compared on the same input. Saving runs the other way: SaveAfterConfirmation turns dialog values
 * into text and takes the display mode from a fake mode list. The expected numbers depend on the
 * defaults, ranges and truncation rules checked here, so changing one of those usually touches
 * several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneSetup.h"
#include "common/Vec3.h"
#include "scene/Scene.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"
#include "system/GLSurface.h"
#include "tests/support/FakeDisplayModes.h"
#include "tests/support/MemoryProfileStore.h"
#include "tests/support/RecordingAlerts.h"

namespace {

// A window without a drawable: the scene is built as after a failed GL set-up (messages
// recorded, no GL context), which is all these tests need from it: its setting fields.
class NoSurface : public sys::GLSurface {
public:
    bool AcquireDrawable() override { return false; }
    void ReleaseDrawable() override {}
    bool ChoosePixelFormat() override { return false; }
    bool SetPixelFormat() override { return false; }
    bool CreateContext() override { return false; }
    bool MakeCurrent() override { return false; }
    // Unlike the set-up calls above, the two calls that undo them report success.
    bool DoneCurrent() override { return true; }
    bool DeleteContext() override { return true; }
    bool SwapBuffers() override { return false; }
    void Activate() override {}
    int Width() const override { return 0; }
    int Height() const override { return 0; }
};

// What the saver window would read: every setting-backed field of the scene.
struct Applied {
    // The order of these members must match the brace list in Apply, which fills them by position.
    // Neighbours often share a type, so two swapped entries would still compile and only show up
    // as wrong values.
    bool showStatistics, verbose, interact;
    int lightCount, gForce, lightningDistance, lightningDetail, ballCount, ballDetail;
    float radiusMin, radiusMax, explosion;
    bool solid, wire, textured, luxo, marble, wood, checker1, checker2;
    int stars, backgroundDetail;
    Vec3 colour1, colour2;
    int titleTime;
    bool allMonitors;
};

Applied Apply(MemoryProfileStore& store, bool preview = false) {
    // Not used by name below, but it has to exist before the scene is built, because the failed GL
    // set-up raises messages that it records.
    RecordingAlerts alerts;
    NoSurface surface;
    // Declared after the surface it points to, so it is destroyed first.
    Scene scene(&surface);
    ApplySettingsToScene(store, scene, preview);
    // Copies the values out, since the scene ends with this call.
    return {scene.settings.showStatistics,
            scene.settings.verbose,
            scene.settings.interact,
            scene.settings.lightCount,
            scene.settings.gForce,
            scene.settings.lightningDistance,
            scene.settings.lightningDetail,
            scene.settings.ballCount,
            scene.settings.ballDetail,
            scene.settings.ballRadiusMin,
            scene.settings.ballRadiusMax,
            scene.settings.explosionSize,
            scene.settings.solidBalls,
            scene.settings.wireBalls,
            scene.settings.texturedBalls,
            scene.settings.useLuxo,
            scene.settings.useMarble,
            scene.settings.useWood,
            scene.settings.useChecker1,
            scene.settings.useChecker2,
            scene.settings.starCount,
            scene.settings.backgroundDetail,
            scene.settings.backgroundColour1,
            scene.settings.backgroundColour2,
            scene.settings.titleTime,
            scene.settings.allMonitors};
}

TEST(SettingsTest, DefaultsReachTheScene) {
    MemoryProfileStore store;
    const Applied a = Apply(store);
    EXPECT_FALSE(a.showStatistics);
    EXPECT_TRUE(a.verbose);
    EXPECT_FALSE(a.interact);
    EXPECT_EQ(a.lightCount, 3);
    // The scene holds ten times the stored gravity: a stored 9 becomes 90 in the conversion cases
    // below.
    EXPECT_EQ(a.gForce, 190);
    EXPECT_EQ(a.lightningDistance, 40);
    EXPECT_EQ(a.lightningDetail, 8);
    EXPECT_EQ(a.ballCount, 8);
    EXPECT_EQ(a.ballDetail, 10);
    EXPECT_FLOAT_EQ(a.radiusMin, 5);
    EXPECT_FLOAT_EQ(a.radiusMax, 15);
    EXPECT_FLOAT_EQ(a.explosion, 3);
    EXPECT_TRUE(a.solid && a.wire && a.textured);
    EXPECT_TRUE(a.luxo && a.marble && a.wood && a.checker1 && a.checker2);
    EXPECT_EQ(a.stars, 1500);
    EXPECT_EQ(a.backgroundDetail, 1);
    EXPECT_FLOAT_EQ(a.colour1.x, 250);
    EXPECT_FLOAT_EQ(a.colour1.y, 153);
    EXPECT_FLOAT_EQ(a.colour1.z, 22);
    EXPECT_FLOAT_EQ(a.colour2.x, 60);
    EXPECT_FLOAT_EQ(a.colour2.y, 160);
    EXPECT_FLOAT_EQ(a.colour2.z, 240);
    EXPECT_EQ(a.titleTime, 5);
    EXPECT_FALSE(a.allMonitors);
    // A preview turns the start-up messages off even though the stored default is on.
    EXPECT_FALSE(Apply(store, /*preview=*/true).verbose);

    // No full-screen mode until one is chosen: the saver keeps the mode in use.
    EXPECT_FALSE(Settings::ReadFullScreenMode(store).has_value());
    // Index -1 means that no mode was picked from the list.
    EXPECT_EQ(Settings::ReadVideoModeIndex(store), -1);
}

// The option table is the one place defaults live: a record made without a store, and so
// a scene nobody configured, holds what the saver reads from an empty store.
TEST(SettingsTest, UnreadRecordHoldsTheTableDefaults) {
    MemoryProfileStore empty;
    const SaverValues read = Settings::LoadForSaver(empty, false);
    EXPECT_EQ(SaverValues{}, read);
    // Ties the values back to the option table. The comparison above would also hold if both sides
    // took the same wrong number from elsewhere.
    EXPECT_EQ(read.ballCount, static_cast<int>(FindOption("NoBalls")->defaultValue));

    RecordingAlerts alerts;
    NoSurface surface;
    // ApplySettingsToScene is left out on purpose, so the scene shows what it holds from
    // construction alone.
    const Scene scene(&surface);
    EXPECT_EQ(scene.settings, read);
}

// One stored text per case, checked in the scene, the dialog or both.
TEST(SettingsTest, StoredValuesAndTheirConversions) {
    struct Case {
        const char* name;
        const char* stored;
        // Gets the scene's view and the dialog's view of the same stored text; a case leaves
        // unnamed the one it does not check.
        std::function<void(const Applied&, const ConfigValues&)> check;
    };
    // Whole numbers and fractions treat bad text differently. A whole number with trailing letters
    // falls back to its default, so "12abc" gives 8 balls. A fraction is read as far as it goes,
    // so "  7.25xyz" gives 7.25.
    const std::vector<Case> cases = {
        {"PhyGForce", "9", [](auto& a, auto&) { EXPECT_EQ(a.gForce, 90); }},
        {"PhyGForce", "0", [](auto& a, auto&) { EXPECT_EQ(a.gForce, 0); }},
        // Stored values are clamped to the dialog's ranges, whole numbers taken signed.
        {"PhyGForce", "-1",
         [](auto& a, auto& d) {
             // The lower limit of 0 holds on both sides. At the upper end a stored 4000 stops at
             // 10000 in the scene, not 40000.
             EXPECT_FLOAT_EQ(d.gravity, 0);
             EXPECT_EQ(a.gForce, 0);
         }},
        {"PhyGForce", "4000", [](auto& a, auto&) { EXPECT_EQ(a.gForce, 10000); }},
        {"NoBalls", "-1",
         [](auto& a, auto& d) {
             // The dialog's count is unsigned. If -1 were read that way it would wrap to a huge
             // number and end at the upper limit of 1000 instead of 0.
             EXPECT_EQ(d.balls, 0u);
             EXPECT_EQ(a.ballCount, 0);
         }},
        {"NoBalls", "2147483647",
         [](auto& a, auto& d) {
             EXPECT_EQ(d.balls, 1000u);
             EXPECT_EQ(a.ballCount, 1000);
         }},
        {"NoLights", "2147483647", [](auto& a, auto&) { EXPECT_EQ(a.lightCount, 8); }},
        {"BgNumSta", "2147483647",
         [](auto& a, auto& d) {
             EXPECT_EQ(a.stars, 20000);
             EXPECT_FLOAT_EQ(d.stars, 20000);
         }},
        {"BaDetail", "0", [](auto& a, auto&) { EXPECT_EQ(a.ballDetail, 1); }},
        {"TiShowTi", "100000", [](auto& a, auto&) { EXPECT_EQ(a.titleTime, 3600); }},
        {"BaExp", "inf",
         [](auto& a, auto& d) {
             // Infinity is clamped like a number that is too large, while "nan" has no place in a
             // range and gives the default of 3.
             EXPECT_FLOAT_EQ(a.explosion, 100);
             EXPECT_FLOAT_EQ(d.explosionSize, 100);
         }},
        {"BaExp", "1e9", [](auto& a, auto&) { EXPECT_FLOAT_EQ(a.explosion, 100); }},
        {"BaExp", "nan", [](auto& a, auto&) { EXPECT_FLOAT_EQ(a.explosion, 3); }},
        {"BaRadMin", "-5",
         [](auto& a, auto& d) {
             EXPECT_FLOAT_EQ(a.radiusMin, 0);
             EXPECT_FLOAT_EQ(d.radiusMin, 0);
         }},
        {"BaRadMax", "1e30", [](auto& a, auto&) { EXPECT_FLOAT_EQ(a.radiusMax, 100); }},
        {"NoBalls", "12abc", [](auto& a, auto&) { EXPECT_EQ(a.ballCount, 8); }},
        {"BgDetail", "1.5", [](auto& a, auto&) { EXPECT_EQ(a.backgroundDetail, 1); }},
        {"BgDetail", "0.9", [](auto& a, auto&) { EXPECT_EQ(a.backgroundDetail, 0); }},
        {"BgDetail", "2",
         [](auto& a, auto& d) {
             // The scene keeps only the whole part of this value, so 1.5 gives 1 and 0.9 gives 0,
             // while the dialog holds it as a fraction.
             EXPECT_EQ(a.backgroundDetail, 2);
             EXPECT_FLOAT_EQ(d.backgroundDetail, 2);
         }},
        {"BaRadMin", "  7.25xyz", [](auto& a, auto&) { EXPECT_FLOAT_EQ(a.radiusMin, 7.25f); }},
        {"BaRadMax", "lots",
         [](auto& a, auto& d) {
             // Text with no number at the front reads as 0 here, not as the default of 15.
             EXPECT_FLOAT_EQ(a.radiusMax, 0);
             EXPECT_FLOAT_EQ(d.radiusMax, 0);
         }},
        {"BaExp", "-2.5", [](auto& a, auto&) { EXPECT_FLOAT_EQ(a.explosion, 0); }},
        {"TexVerb", "0",
         [](auto& a, auto& d) {
             EXPECT_FALSE(a.verbose);
             EXPECT_FALSE(d.verboseStartup);
         }},
        {"TexFps", "7",
         [](auto& a, auto& d) {
             // A flag need not be stored as 1: 7 also counts as on.
             EXPECT_TRUE(a.showStatistics);
             EXPECT_TRUE(d.showFps);
         }},
        {"BTWood", "0",
         [](auto& a, auto& d) {
             EXPECT_FALSE(a.wood);
             EXPECT_FALSE(d.wood);
         }},
        {"AllMonitors", "1",
         [](auto& a, auto& d) {
             EXPECT_TRUE(a.allMonitors);
             EXPECT_TRUE(d.allMonitors);
         }},
        {"BgCo2G", "-1", [](auto& a, auto&) { EXPECT_FLOAT_EQ(a.colour2.y, 0); }},
        {"BgCo1R", "300", [](auto& a, auto&) { EXPECT_FLOAT_EQ(a.colour1.x, 255); }},
        // The bolt subdivision never ends outside 1..10.
        {"LightnDa", "11",
         [](auto& a, auto& d) {
             EXPECT_EQ(a.lightningDetail, 10);
             EXPECT_EQ(d.lightningDetail, 10u);
         }},
        {"LightnDa", "0", [](auto& a, auto&) { EXPECT_EQ(a.lightningDetail, 1); }},
        {"Number", "3", [](auto&, auto& d) { EXPECT_EQ(d.videoModeIndex, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = '" + c.stored + "'");
        // A fresh store for each case leaves the other options at their defaults, so a case sees
        // only its own text.
        MemoryProfileStore store;
        store.values[MemoryProfileStore::Key("Configuration", c.name)] = c.stored;
        // Both readers get the same store, so a limit applied on one side only would show up here.
        c.check(Apply(store), Settings::LoadForDialog(store));
    }
}

// A complete dialog record as an empty store yields it; tests change only the fields they are
// about.
ConfigValues Defaults() {
    MemoryProfileStore empty;
    return Settings::LoadForDialog(empty);
}

TEST(SettingsTest, SaveWritesEveryValueInItsStoredFormat) {
    MemoryProfileStore store;
    FakeDisplayModes modes;
    // The fields run width, height, bits per pixel, frequency, flags. Index 1 picks the second
    // entry, and its distinct numbers show that all five come from the chosen mode.
    modes.modes = {{800, 600, 24, 75, 0}, {1280, 1024, 24, 60, 2}};
    ConfigValues v = Defaults();
    v.videoModeIndex = 1;
    // These values tell cutting from rounding: 9.8 must be stored as 9 and 255.9 as 255, while the
    // background detail keeps its fraction as 0.900000.
    v.gravity = 9.8f;
    v.backgroundDetail = 0.9f;
    v.colour1[0] = 255.9f;
    v.wireframe = false;
    v.allMonitors = true;
    ASSERT_TRUE(Settings::SaveAfterConfirmation(store, v, &modes));

    // The whole save is one commit, not one per value.
    EXPECT_EQ(store.commits, 1);
    // Gravity is written under two names, PhyGForce and GForce. DeBalls, DiLightn and DeLightn
    // likewise carry the same values as BaDetail, LightnDi and LightnDa.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"Number", "1"},
        {"PelsWidth", "1280"},
        {"PelsHeight", "1024"},
        {"BitsPerPel", "24"},
        {"DisplayFrequency", "60"},
        {"DisplayFlags", "2"},
        {"NoBalls", "8"},
        {"NoLights", "3"},
        {"BaDetail", "10"},
        {"LightnDi", "40"},
        {"LightnDa", "8"},
        {"DeBalls", "10"},
        {"DiLightn", "40"},
        {"DeLightn", "8"},
        {"PhyGForce", "9"},
        {"GForce", "9"},
        {"BgNumSta", "1500"},
        {"TiShowTi", "5"},
        {"BgCo1R", "255"},
        {"BgCo1G", "153"},
        {"BgCo1B", "22"},
        {"BgCo2R", "60"},
        {"BgCo2G", "160"},
        {"BgCo2B", "240"},
        {"TexFps", "0"},
        {"TexVerb", "1"},
        {"Interact", "0"},
        {"AllMonitors", "1"},
        {"BaSolid", "1"},
        {"BaWire", "0"},
        {"BaText", "1"},
        {"BTLuxo", "1"},
        {"BTMarb", "1"},
        {"BTWood", "1"},
        {"BTChe1", "1"},
        {"BTChe2", "1"},
        {"BaRadMin", "5.000000"},
        {"BaRadMax", "15.000000"},
        {"BaExp", "3.000000"},
        {"BgDetail", "0.900000"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(store.At(name), value) << name;
    // Together with the loop above this fixes the exact set of names: a new stored option fails
    // here until it is added to the list.
    EXPECT_EQ(store.values.size(), expected.size());

    // And the saver reads back what the dialog meant.
    const Applied a = Apply(store);
    // 9.8 was stored as 9, so the scene gets 90 and not 98.
    EXPECT_EQ(a.gForce, 90);
    EXPECT_EQ(a.backgroundDetail, 0);
    EXPECT_TRUE(a.allMonitors);
    // Below 1 the cut leaves nothing: 0.5 is stored as 0, and the scene then has no gravity.
    v.gravity = 0.5f;
    ASSERT_TRUE(Settings::SaveAfterConfirmation(store, v, &modes));
    EXPECT_EQ(store.At("PhyGForce"), "0");
    EXPECT_EQ(Apply(store).gForce, 0);
}

TEST(SettingsTest, UnchosenModeStoresTheModeInUse) {
    MemoryProfileStore store;
    FakeDisplayModes modes;  // in use: 1024 x 768 x 24 at 60
    ASSERT_TRUE(Settings::SaveAfterConfirmation(store, Defaults(), &modes));
    // The index stays -1 although a real size is stored beside it, so the dialog still shows that
    // nothing was picked.
    EXPECT_EQ(store.At("Number"), "-1");
    EXPECT_EQ(store.At("PelsWidth"), "1024");
    EXPECT_EQ(store.At("PelsHeight"), "768");
    // With a width and a height stored, the saver now finds a mode to read, which it did not in
    // the empty store.
    const auto m = Settings::ReadFullScreenMode(store);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->pelsWidth, 1024);
    EXPECT_EQ(m->displayFrequency, 60);
}

TEST(SettingsTest, FailedModeLookupKeepsTheStoredDisplayValues) {
    MemoryProfileStore store;
    // An earlier complete choice, stored so that the test can tell values left alone from values
    // written again.
    store.values["Configuration/Number"] = "0";
    store.values["Configuration/PelsWidth"] = "800";
    store.values["Configuration/PelsHeight"] = "600";
    FakeDisplayModes modes;  // no mode numbered 5 here
    ConfigValues v = Defaults();
    v.videoModeIndex = 5;
    // False reports only the failed mode lookup; the checks below show that the other settings
    // were still written and committed.
    EXPECT_FALSE(Settings::SaveAfterConfirmation(store, v, &modes));
    EXPECT_EQ(store.At("Number"), "0");
    EXPECT_EQ(store.At("PelsWidth"), "800");
    EXPECT_EQ(store.At("PelsHeight"), "600");
    // Names that were absent stay absent, so the old size is never paired with depth, frequency or
    // flags from another mode.
    for (const char* name : {"BitsPerPel", "DisplayFrequency", "DisplayFlags"})
        EXPECT_EQ(store.At(name), "<absent>") << name;
    // Everything else is saved all the same.
    EXPECT_EQ(store.At("NoBalls"), "8");
    EXPECT_EQ(store.At("BaRadMin"), "5.000000");
    EXPECT_EQ(store.commits, 1);

    modes.current.reset();  // a platform that cannot tell the mode in use
    // With -1 the save would take the mode in use, which is now unknown, so this lookup fails as
    // well.
    v.videoModeIndex = -1;
    EXPECT_FALSE(Settings::SaveAfterConfirmation(store, v, &modes));
    // The second failed save also leaves the earlier width in place.
    EXPECT_EQ(store.At("PelsWidth"), "800");
}

}  // namespace
