/*
 * Exercises the settings dialog's logic without a window: which video mode the list starts on, how
 * values travel between ConfigValues and the edit controls, and what a confirmed save writes and
 * returns. In-memory fakes stand in for the profile store, the display modes, the message boxes
 * and the controls. Tests that read fields back show them first, since a control must hold a text
 * before it can be read. The quit request outlives a single call, so the test that raises it also
 * clears it.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigModel.h"
#include "settings/Settings.h"
#include "system/Quit.h"
#include "tests/support/FakeDisplayModes.h"
#include "tests/support/MemoryProfileStore.h"
#include "tests/support/RecordingAlerts.h"

namespace {

using sys::DisplayMode;

// Which entry the video-mode list starts on.
TEST(ConfigModelTest, VideoModeToSelectShowsTheModeThatWillBeUsed) {
    // Entries 1 and 4 are equal, so a result of 4 can come only from the number, while a search by
    // mode stops at 1. Entries 2 and 3 differ in their rate alone.
    const std::vector<DisplayMode> list = {
        {640, 480, 24, 60, 0},  {1024, 768, 24, 60, 0}, {1280, 800, 24, 60, 0},
        {1280, 800, 24, 75, 0}, {1024, 768, 24, 60, 0},
    };
    const std::optional<DisplayMode> none;
    const DisplayMode inUse{1280, 800, 24, 60, 0};
    struct Case {
        const char* what;
        int32_t number;
        std::optional<DisplayMode> stored;
        std::optional<DisplayMode> current;
        int want;
    };
    // The rows fix an order of precedence: a number inside the list, then the stored mode, then
    // the mode in use, then -1. With number 5 the list of five has no such entry, so the stored
    // 1024 x 768 is searched for and found at 1, although 1280 x 800 is in use.
    const Case cases[] = {
        {"fresh profile: the mode in use", -1, none, inUse, 2},
        {"the stored number names an entry", 3, DisplayMode{640, 480, 24, 60, 0}, inUse, 3},
        {"the first and the last entry", 0, none, inUse, 0},
        {"the last entry", 4, none, inUse, 4},
        {"no number: the entry of the stored mode", -1, DisplayMode{1280, 800, 24, 75, 0}, inUse,
         3},
        {"number beyond the list: the stored mode", 5, DisplayMode{1024, 768, 24, 60, 0}, inUse, 1},
        {"a stored rate of -1 takes any", 99, DisplayMode{1280, 800, 24, -1, -1}, none, 2},
        {"a stored default rate (0) takes any", -1, DisplayMode{1280, 800, 24, 0, 0}, none, 2},
        {"a stored depth of 0 takes any", -1, DisplayMode{640, 480, 0, 60, 0}, inUse, 0},
        {"stored mode not listed: the mode in use", -1, DisplayMode{800, 600, 24, 60, 0}, inUse, 2},
        {"stored rate differs: the mode in use", -1, DisplayMode{640, 480, 24, 75, 0}, inUse, 2},
        {"stored depth differs: the mode in use", -1, DisplayMode{640, 480, 16, 60, 0}, inUse, 2},
        {"mode in use not listed", -1, none, DisplayMode{1920, 1080, 24, 60, 0}, -1},
        {"mode in use unknown", -7, none, none, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigModel::VideoModeToSelect(list, c.number, c.stored, c.current), c.want)
            << c.what;
    // Number 0 names nothing in an empty list, and neither mode can be found there.
    EXPECT_EQ(ConfigModel::VideoModeToSelect({}, 0, inUse, inUse), -1) << "no modes at all";
}

// Edit controls as a map of texts; records where the focus went.
class MapTexts : public FieldTexts {
public:
    // Throws std::out_of_range for a control that has no text yet, so a test has to show the
    // values before it reads them back.
    std::string Text(int control) override { return texts.at(control); }
    void SetText(int control, const std::string& text) override { texts[control] = text; }
    void Refused(int control) override { refused.push_back(control); }

    std::map<int, std::string> texts;
    std::vector<int> refused;
};

// An empty store makes the loader fall back on its default for each value. The tests rely on some
// of them by number, such as 8 balls and a ball detail of 10.
ConfigValues Defaults() {
    MemoryProfileStore empty;
    return Settings::LoadForDialog(empty);
}

TEST(ConfigModelTest, ExchangeShowsEveryFieldInItsControl) {
    ConfigValues v = Defaults();
    // A float cannot hold 4294967295 and rounds it to 4294967296; six significant digits of that
    // give the "4.29497e+09" expected below.
    v.stars = 4294967295.0f;  // a stored -1
    MapTexts texts;
    ASSERT_TRUE(ConfigModel::ExchangeFields(v, false, texts));
    const std::map<int, std::string> want = {
        {1009, "8"}, {1011, "19"}, {1010, "3"}, {1012, "10"}, {1014, "40"},  {1015, "8"},
        {1033, "3"}, {1021, "15"}, {1019, "5"}, {1017, "5"},  {1039, "1.5"}, {1035, "4.29497e+09"},
    };
    // Comparing whole maps also catches a control that was filled but is not in the list.
    EXPECT_EQ(texts.texts, want);
}

TEST(ConfigModelTest, ExchangeStopsAtTheFirstRefusedFieldInExchangeOrder) {
    struct Case {
        const char* what;
        std::map<int, std::string> typed;  // over the shown defaults
        int refused;                       // 0: none
        const char* message;
    };
    const Case cases[] = {
        {"all valid, edges included", {{1009, "1000"}, {1039, "2"}, {1012, " +1 "}}, 0, ""},
        {"negative whole number",
         {{1009, "-1"}},
         1009,
         "Geben Sie bitte eine positive ganze Zahl ein."},
        {"whole number above its range",
         {{1009, "1001"}},
         1009,
         "Geben Sie bitte eine ganze Zahl zwischen 0 und 1000 ein."},
        {"no number in a real field", {{1011, "abc"}}, 1011, "Geben Sie bitte eine Zahl ein."},
        {"real above its range",
         {{1039, "2.5"}},
         1039,
         "Geben Sie bitte eine Zahl zwischen 0 und 2 ein."},
        {"ball detail below its range",
         {{1012, "0"}},
         1012,
         "Geben Sie bitte eine ganze Zahl zwischen 1 und 100 ein."},
        {"two bad fields: gravity comes before stars",
         {{1035, "x"}, {1011, "-5"}},
         1011,
         "Geben Sie bitte eine Zahl zwischen 0 und 1000 ein."},
    };
    // The flag of ExchangeFields gives the direction: false fills the controls from v, true reads
    // them back into v. The typed texts go in between, over the defaults.
    for (const Case& c : cases) {
        // The recorder is passed to no call, so it must exist before the exchange whose messages
        // it collects. A new one for each case keeps the count of one meaningful.
        RecordingAlerts alerts;
        ConfigValues v = Defaults();
        MapTexts texts;
        ConfigModel::ExchangeFields(v, false, texts);
        for (const auto& [control, text] : c.typed) texts.texts[control] = text;
        texts.texts[1021] = "50";  // radius maximum, after gravity and before detail
        const bool ok = ConfigModel::ExchangeFields(v, true, texts);
        EXPECT_EQ(ok, c.refused == 0) << c.what;
        // Accepted input has no alert to look at. The 50 in radiusMax shows that the exchange went
        // on beyond the ball count and gravity fields and stored what it read.
        if (c.refused == 0) {
            EXPECT_TRUE(alerts.alerts.empty()) << c.what;
            EXPECT_EQ(v.radiusMax, 50.0f) << c.what;
            continue;
        }
        // Asserted, because the lines below index the first alert.
        ASSERT_EQ(alerts.alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts.alerts[0].text, c.message) << c.what;
        EXPECT_EQ(alerts.alerts[0].caption, sys::ApplicationName()) << c.what;
        EXPECT_EQ(alerts.alerts[0].icon, sys::AlertIcon::Exclamation) << c.what;
        // One entry: the focus goes to the refused control and to no later one, even when two
        // fields are bad.
        EXPECT_EQ(texts.refused, std::vector<int>{c.refused}) << c.what;
    }
}

// A refusal does not roll back: the caller is left with a partly updated v. Ball count 12 is
// already in it, while ball detail and lightning distance still hold their defaults, 10 and 40.
TEST(ConfigModelTest, ExchangeKeepsTheFieldsAfterARefusedOne) {
    RecordingAlerts alerts;
    ConfigValues v = Defaults();
    MapTexts texts;
    ConfigModel::ExchangeFields(v, false, texts);
    texts.texts[1009] = "12";   // before: taken
    texts.texts[1012] = "500";  // refused
    texts.texts[1014] = "100";  // after: not read
    EXPECT_FALSE(ConfigModel::ExchangeFields(v, true, texts));
    EXPECT_EQ(v.balls, 12u);
    EXPECT_EQ(v.ballDetail, 10u);
    EXPECT_EQ(v.lightningDistance, 40u);
}

TEST(ConfigModelTest, VideoModeListKeepsThePlatformsOrderAndTheStoredNumber) {
    FakeDisplayModes modes;
    // The first and third modes are equal and both must stay in the list, since the stored number
    // is a position in it. The second has a rate of 0, and its text names no rate.
    modes.modes = {{640, 480, 16, 60, 0}, {800, 600, 32, 0, 0}, {640, 480, 16, 60, 0}};
    modes.current = DisplayMode{800, 600, 32, 0, 0};
    MemoryProfileStore store;
    ConfigModel::VideoModeList list = ConfigModel::ListVideoModes(&modes, store);
    EXPECT_EQ(list.texts, (std::vector<std::string>{"640 x 480 Pixel 16 bpp. 60 hz. ",
                                                    "800 x 600 Pixel 32 bpp.",
                                                    "640 x 480 Pixel 16 bpp. 60 hz. "}));
    EXPECT_EQ(list.selected, 1) << "nothing stored: the mode in use";
    EXPECT_EQ(list.index, 1);

    // Position 2 has the same mode as position 0, so a search by mode would have given 0.
    store.WriteProfileInt("Configuration", "Number", 2);
    list = ConfigModel::ListVideoModes(&modes, store);
    EXPECT_EQ(list.selected, 2) << "the stored number, even for a repeated mode";

    // 7 lies beyond the three entries, no stored size can help, and the mode in use is now
    // unknown. What the list shows (selected) and the number to keep (index) therefore part: -1
    // and 7.
    store.WriteProfileInt("Configuration", "Number", 7);
    modes.current.reset();
    list = ConfigModel::ListVideoModes(&modes, store);
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.index, 7) << "nothing to select: the stored number stays";

    // A null mode source is allowed and gives an empty list; the stored number still comes
    // through.
    list = ConfigModel::ListVideoModes(nullptr, store);
    EXPECT_TRUE(list.texts.empty());
    EXPECT_EQ(list.index, 7);
}

// On Wayland the list is Xwayland's emulated modes at best: storing one of them would break
// the next X11 session's full screen. OK must leave the stored mode exactly as it was.
TEST(ConfigModelTest, WhereModesDoNotApplyTheStoredModeIsKept) {
    FakeDisplayModes modes;  // what Xwayland reports for a 1280 x 720 output at scale 2
    modes.modes = {{640, 360, 24, 60, 0}, {1280, 720, 24, 60, 0}};
    modes.current = DisplayMode{640, 360, 24, 60, 0};
    // None of these values matches a listed mode, so an overwrite by either entry would show in
    // the comparison at the end.
    const std::pair<const char*, const char*> stored[] = {
        {"Number", "3"},      {"PelsWidth", "1920"},      {"PelsHeight", "1080"},
        {"BitsPerPel", "32"}, {"DisplayFrequency", "75"}, {"DisplayFlags", "0"},
    };
    for (bool withStoredMode : {true, false}) {
        RecordingAlerts alerts;
        MemoryProfileStore store;
        if (withStoredMode)
            for (auto [name, value] : stored)
                store.values[std::string("Configuration/") + name] = value;
        // The last argument says that modes do not apply here. The two listed modes must then not
        // appear, and one fixed text takes their place.
        const ConfigModel::VideoModeList list = ConfigModel::ListVideoModes(&modes, store, false);
        EXPECT_EQ(list.texts, std::vector<std::string>{"Set by the compositor"});
        EXPECT_FALSE(list.choosable);
        EXPECT_EQ(list.selected, 0) << "the one entry shows";
        // The index is still the stored number, or -1 without one, although the entry shown is
        // number 0.
        EXPECT_EQ(list.index, withStoredMode ? 3 : -1);
        EXPECT_EQ(list.tip,
                  withStoredMode
                      ? "The compositor sets the outputs' modes: the saver covers every output "
                        "at its own size. The stored video mode, 1920 x 1080, applies to X11 "
                        "sessions only."
                      : "The compositor sets the outputs' modes: the saver covers every output "
                        "at its own size. No video mode is stored: X11 sessions keep the mode "
                        "in use.");

        ConfigValues v = Defaults();
        // Index 0 would name 640 x 360. With videoModeApplies false, the save must not write that
        // size over the stored 1920 x 1080, nor add it where nothing is stored.
        v.videoModeIndex = 0;  // even an index that names a listed mode
        v.videoModeApplies = list.choosable;
        v.balls = 20;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ConfigModel::SaveConfirmed(store, v, &modes));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing went wrong";
        for (auto [name, value] : stored)
            EXPECT_EQ(store.At(name), withStoredMode ? value : "<absent>") << name;
        EXPECT_EQ(store.At("NoBalls"), "20") << "the rest is saved";
        EXPECT_TRUE(alerts.alerts.empty());
    }
}

// A store whose commit fails, with or without a reason for the user.
class FailingStore : public MemoryProfileStore {
public:
    // Reports failure after the values have been handed over; the count goes to the base class's
    // counter.
    bool Commit() override {
        ++commits;
        return false;
    }
    std::string LastError() const override { return reason; }
    std::string reason;
};

// The return value tells the dialog whether it may close. A failed commit keeps it open only if
// the store can say why and the program is not ending.
TEST(ConfigModelTest, SaveConfirmedClosesUnlessTheStoreGivesAReason) {
    FakeDisplayModes modes;
    modes.modes = {{800, 600, 32, 72, 4}};
    ConfigValues v = Defaults();
    v.videoModeIndex = 0;
    {
        RecordingAlerts alerts;
        MemoryProfileStore store;
        EXPECT_TRUE(ConfigModel::SaveConfirmed(store, v, &modes));
        EXPECT_EQ(store.At("PelsWidth"), "800");
        // Real values are stored as text with six decimals, unlike the short form shown in the
        // controls.
        EXPECT_EQ(store.At("BaRadMin"), "5.000000");
        EXPECT_TRUE(alerts.alerts.empty());
    }
    {
        RecordingAlerts alerts;
        FailingStore store;
        store.reason = "locked by another program";
        EXPECT_FALSE(ConfigModel::SaveConfirmed(store, v, &modes)) << "the dialog stays open";
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_EQ(alerts.alerts[0].text,
                  "The settings could not be saved (locked by another program). The settings "
                  "file is unchanged.");
    }
    {
        RecordingAlerts alerts;
        FailingStore store;  // no reason: nothing the user can act on
        EXPECT_TRUE(ConfigModel::SaveConfirmed(store, v, &modes));
        EXPECT_TRUE(alerts.alerts.empty());
    }
    {
        RecordingAlerts alerts;
        MemoryProfileStore store;
        // The list has one mode, so 5 names none, yet the save still succeeds. The index stays in
        // v for the next block as well.
        v.videoModeIndex = 5;  // no such mode: the rest is saved, the display values kept
        EXPECT_TRUE(ConfigModel::SaveConfirmed(store, v, &modes));
        EXPECT_EQ(store.At("PelsWidth"), "<absent>");
        EXPECT_EQ(store.At("NoBalls"), "8");
    }
    {
        RecordingAlerts alerts;
        FailingStore store;
        store.reason = "interrupted";
        // The same kind of failure raised a box above; the pending quit is what suppresses it
        // here. The checks that follow are EXPECTs, which do not leave the test, so the reset is
        // reached even if one fails and later tests see no quit request.
        sys::RequestQuit(0);
        EXPECT_FALSE(ConfigModel::SaveConfirmed(store, v, &modes)) << "ending: no box";
        EXPECT_TRUE(alerts.alerts.empty());
        sys::ResetQuitRequest();
    }
}

}  // namespace
