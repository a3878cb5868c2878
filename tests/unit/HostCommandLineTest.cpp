/*
 * Tests the path from a command line to the values a run uses. HostCommandLine::Parse turns
 * arguments and the XSCREENSAVER_WINDOW text into a window, errors, warnings and a list of
 * overrides; OverrideProfileStore lays those over a stored profile, and Settings reads the result.
 * The tables cover how host mode is chosen, which values are refused and with what message, and
 * which unknown options are merely mentioned. Two tests follow overrides all the way to the loaded
 * values, and the usage text is checked for content and layout.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/HostCommandLine.h"
#include "settings/OptionTable.h"
#include "settings/OverrideProfileStore.h"
#include "settings/Settings.h"
#include "tests/support/MemoryProfileStore.h"

namespace {

// Puts a program name in front, as argv has one, so that the first real argument is at index 1. A
// null variable stands for one that is not set.
HostCommandLine Parse(std::vector<const char*> args, const char* variable = nullptr) {
    args.insert(args.begin(), "quorvane");
    return HostCommandLine::Parse(static_cast<int>(args.size()), args.data(), variable);
}

// Label for a failing table row. A null variable is left out, which sets it apart from one that is
// set but empty.
std::string Shown(const std::vector<const char*>& args, const char* variable) {
    std::string s = variable ? std::string("XSCREENSAVER_WINDOW=") + variable + " " : "";
    for (const char* a : args) s += std::string(a) + " ";
    return s;
}

TEST(HostCommandLineTest, HostConventionsChooseTheWindow) {
    struct Case {
        std::vector<const char*> args;
        const char* variable;
        bool hostMode;
        uint32_t window;
        bool error;
    };
    // Both notations name the same windows: 0x60000E is 6291470 and 0x400C9C is 4197532. Rows that
    // should ignore the variable still set it, so a window taken from it by mistake would show.
    const std::vector<Case> cases = {
        // XScreenSaver and MATE: hex in the variable; xsecurelock: decimal and -root.
        {{"--root"}, "0x60000E", true, 0x60000E, false},
        {{"-root"}, "6291470", true, 6291470, false},
        {{"--root"}, nullptr, true, 0, false},
        {{"--root"}, "", true, 0, false},
        // The settings tool's preview keeps --root and adds --window-id, which wins.
        {{"--root", "--window-id", "0x400C9C"}, "0x60000E", true, 0x400C9C, false},
        {{"-window-id", "4197532"}, nullptr, true, 4197532, false},
        {{"--window-id=0x400c9c"}, nullptr, true, 0x400C9C, false},
        {{"--window-id", "0x400C9C", "--root"}, nullptr, true, 0x400C9C, false},
        // Bad ids end the run with a message, wherever they come from.
        {{"--root"}, "window", true, 0, true},
        {{"--root"}, "0", true, 0, true},
        {{"--root"}, "0x", true, 0, true},
        {{"--window-id", "12abc"}, nullptr, true, 0, true},
        {{"--window-id", "-5"}, nullptr, true, 0, true},
        {{"--window-id"}, nullptr, true, 0, true},
        {{"--root", "--window-id", "0x1g"}, "0x60000E", true, 0, true},
        // Without --root or --window-id the variable means nothing and the classic
        // switches decide.
        {{"/s"}, "0x60000E", false, 0, false},
        {{"/p", "123"}, nullptr, false, 0, false},
        {{"--rooted"}, "0x60000E", false, 0, false},
        {{}, "0x60000E", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args, c.variable));
        const HostCommandLine r = Parse(c.args, c.variable);
        EXPECT_EQ(r.hostMode, c.hostMode);
        EXPECT_EQ(!r.error.empty(), c.error) << r.error;
        // After an error the window is not compared; the 0 in those rows is only a filler.
        if (!c.error) {
            EXPECT_EQ(r.window, c.window);
        }
    }
}

TEST(HostCommandLineTest, OptionsOverrideWithinTheDialogRanges) {
    // Mixes the accepted spellings: one or two dashes, the value after a space or after "=", and
    // flags switched on by name or off with "no-".
    const HostCommandLine r =
        Parse({"--root", "--balls", "20", "-lights=0", "--fps", "--no-solid", "--radius-max",
               "99.5", "--gravity", "12.9", "--background-detail", "2"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    std::vector<std::pair<std::string, double>> got;
    for (const auto& o : r.overrides) got.emplace_back(o.option->setting, o.value);
    // Overrides keep the order of the command line and carry the names of the stored settings.
    // Gravity loses its fraction, 12.9 becoming 12, while the maximum radius keeps 99.5.
    const std::vector<std::pair<std::string, double>> expected = {
        {"NoBalls", 20},    {"NoLights", 0},   {"TexFps", 1},   {"BaSolid", 0},
        {"BaRadMax", 99.5}, {"PhyGForce", 12}, {"BgDetail", 2},
    };
    EXPECT_EQ(got, expected);

    // Every option's own limits and default are accepted.
    for (const Option& o : Options()) {
        // A flag takes no value, so there are no limits to pass on the command line.
        if (o.kind == OptionKind::Flag) continue;
        for (double v : {o.min, o.max, o.defaultValue}) {
            const std::string option = std::string("--") + o.hostOption;
            // std::to_string writes a double with six decimals, for example "2.000000". Count and
            // channel options want whole numbers, so they get the text without a fraction. Both
            // strings are named variables because Parse receives bare pointers into them.
            const std::string value = std::to_string(v);
            const std::string whole = std::to_string(static_cast<long long>(v));
            const bool integer = o.kind == OptionKind::Count || o.kind == OptionKind::Channel;
            const HostCommandLine one =
                Parse({"--root", option.c_str(), integer ? whole.c_str() : value.c_str()});
            EXPECT_TRUE(one.error.empty()) << one.error;
            // Asserted before the first override is indexed.
            ASSERT_EQ(one.overrides.size(), 1u);
            EXPECT_EQ(one.overrides[0].value, v) << option;
        }
    }
}

TEST(HostCommandLineTest, BadValuesNameTheOptionAndItsRange) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Each message is searched for within the error, so a row may give just the part it is about.
    // The rows sit right outside a limit (1001 for a maximum of 1000, 2.01 for 2) or are no plain
    // number at all. A single dash is reported with two.
    const std::vector<Case> cases = {
        {{"--root", "--balls", "1001"},
         "--balls takes a whole number from 0 to 1000, not \"1001\""},
        {{"--root", "--balls", "-1"}, "--balls takes a whole number from 0 to 1000"},
        {{"--root", "--balls", "2.5"}, "--balls takes a whole number from 0 to 1000"},
        {{"--root", "--balls", "ten"}, "not \"ten\""},
        {{"--root", "--balls", ""}, "--balls takes"},
        {{"--root", "--balls", "nan"}, "--balls takes"},
        {{"--root", "--lightning-detail", "0"},
         "--lightning-detail takes a whole number from 1 to 10"},
        {{"--root", "--background-detail", "2.01"},
         "--background-detail takes a number from 0 to 2"},
        {{"--root", "--explosion", "inf"}, "--explosion takes a number from 0 to 100"},
        {{"--root", "--stars"}, "--stars needs a value: a number from 0 to 20000"},
        {{"--root", "--fps=1"}, "--fps takes no value"},
        {{"--root", "--delay", "100001"},
         "--delay takes a whole number from 0 to 100000, not \"100001\""},
        {{"--root", "-delay", "-1"}, "--delay takes a whole number from 0 to 100000"},
        {{"--root", "--delay", "2e4.5"}, "--delay takes"},
        {{"--root", "--delay"}, "--delay needs a value: a whole number from 0 to 100000"},
        {{"--root", "--max-fps", "1001"}, "--max-fps takes a whole number from 0 to 1000"},
        {{"--root", "--max-fps", "29.97"}, "--max-fps takes a whole number from 0 to 1000"},
        {{"--root", "--max-fps=thirty"}, "not \"thirty\""},
        {{"--root", "--no-max-fps"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args, nullptr));
        const HostCommandLine r = Parse(c.args);
        // An empty message: not an error, a warning about an unknown option.
        if (!*c.message) {
            // A switch that takes a value has no "no-" form, so this one counts as unknown: one
            // warning, and the run goes on.
            EXPECT_TRUE(r.error.empty()) << r.error;
            EXPECT_EQ(r.warnings.size(), 1u);
            continue;
        }
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

// XScreenSaver hands its hacks -delay in microseconds; --max-fps is ours. Both are kept
// for the run as the stored FrameDelay and MaxFps.
TEST(HostCommandLineTest, FrameBudgetOptions) {
    struct Case {
        std::vector<const char*> args;
        double delay, maxFps;  // -1: not given
    } cases[] = {
        {{"--root", "-delay", "20000"}, 20000, -1},
        {{"--root", "--delay=100000"}, 100000, -1},
        {{"--root", "--delay", "0"}, 0, -1},
        {{"--window-id", "5", "--max-fps", "30"}, -1, 30},
        {{"--root", "--max-fps=1000", "--delay", "5000"}, 5000, 1000},
        {{"--root", "--max-fps", "0"}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args, nullptr));
        const HostCommandLine r = Parse(c.args);
        ASSERT_TRUE(r.error.empty()) << r.error;
        // The profile below the overrides is empty, so what is loaded comes from the command line
        // or is a default.
        MemoryProfileStore stored;
        OverrideProfileStore store(stored);
        for (const SettingOverride& o : r.overrides) store.Override(*o.option, o.value);
        const SaverValues v = Settings::LoadForSaver(store, false);
        // Options that were not given load as 0, the same as an explicit 0.
        EXPECT_EQ(v.frameDelay, c.delay < 0 ? 0 : c.delay);
        EXPECT_EQ(v.maxFps, c.maxFps < 0 ? 0 : c.maxFps);
    }
    // Classic switches take nothing after them.
    EXPECT_TRUE(Parse({"/s", "--max-fps", "30"}).overrides.empty());
}

// Hosts may pass options meant for other savers, and a run must not end because of them. Values
// such as "best" and "640x480" have to be consumed with their option, or they would be counted as
// unknown too.
TEST(HostCommandLineTest, HostStandardAndUnknownOptionsAreNeverFatal) {
    const HostCommandLine r =
        Parse({"--root", "--visual", "best", "--window", "--install", "-mono", "--geometry",
               "640x480", "--frobnicate", "--no-balls", "/s", "--balls", "5"});
    EXPECT_TRUE(r.error.empty()) << r.error;
    // The balls override comes after "/s", which shows that a classic switch does not end parsing
    // once host mode is on.
    ASSERT_EQ(r.overrides.size(), 1u);
    EXPECT_STREQ(r.overrides[0].option->setting, "NoBalls");
    // Only what we do not know at all is mentioned, once each.
    ASSERT_EQ(r.warnings.size(), 2u);
    // Warnings follow the order of the arguments.
    EXPECT_NE(r.warnings[0].find("--frobnicate"), std::string::npos);
    EXPECT_NE(r.warnings[1].find("--no-balls"), std::string::npos);

    // The display is kept for the caller, not merely skipped like the other standard options.
    EXPECT_EQ(Parse({"--root", "--display", ":1.1"}).display, ":1.1");
}

// Help and version are recognised as the first argument or in host mode. After a classic switch
// they are ignored like everything else there.
TEST(HostCommandLineTest, HelpNeedsTheFirstPlaceOrHostMode) {
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--root", "--balls", "3", "--help"}).help);
    // A classic switch ignores everything after it.
    EXPECT_FALSE(Parse({"/s", "--help"}).help);
    // Walks the option table, so a new option that the usage text does not list fails here.
    const std::string usage = HostCommandLine::Usage();
    for (const Option& o : Options())
        EXPECT_NE(usage.find(std::string("\n  --") + o.hostOption), std::string::npos)
            << o.hostOption;
    // --version likewise, and nowhere else.
    EXPECT_TRUE(Parse({"--version"}).version);
    EXPECT_TRUE(Parse({"--root", "--version"}).version);
    EXPECT_FALSE(Parse({"/s", "--version"}).version);
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(HostCommandLine::VersionText().rfind("quorvane ", 0), 0u);
}

TEST(HostCommandLineTest, UsageShowsTheRenderOptionsAsOptionalAndKeepsItsColumns) {
    const std::string usage = HostCommandLine::Usage();
    EXPECT_NE(usage.find("--render DIR [--size WxH] [--frames N] [--dt S] [--seed N]\n"
                         "                [--bench]"),
              std::string::npos)
        << usage;
    EXPECT_NE(usage.find("--window-id ID [OPTION...]"), std::string::npos);
    // Each switch or option line starts its description in one column, or has the
    // description start on the next line in that column.
    std::istringstream lines(usage);
    std::string line;
    // 0 means not known yet: the first description found sets the column and later ones must match
    // it. Descriptions are preceded by indentation or a switch, so a real column is never 0.
    size_t column = 0;
    bool pending = false;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        // Keeps each line within an 80-column terminal.
        EXPECT_LE(line.size(), 79u);
        const bool entry =
            line.starts_with("  -") || line.starts_with("    -") || line.starts_with("  /");
        // Headings and the further lines of a description are skipped; only a line that follows a
        // long switch is looked at without being an entry itself.
        if (!entry && !pending) continue;
        // Two spaces separate a switch from its description, as single ones also occur inside a
        // switch ("--window-id ID"). The search starts after the indent, which is itself two
        // spaces wide. In "  --fps  Show" the gap is at 7 and the description starts at 9.
        const size_t gap = line.find("  ", line.find_first_not_of(' '));
        if (entry && gap == std::string::npos) {
            pending = true;  // a long switch, its description below
            continue;
        }
        // Below a long switch the line holds just the description, so its indent is the column.
        const size_t start =
            pending ? line.find_first_not_of(' ') : line.find_first_not_of(' ', gap);
        if (column == 0) column = start;
        EXPECT_EQ(start, column);
        pending = false;
    }
    // Without this the test would pass on a text in which the loop recognised no entry.
    EXPECT_GT(column, 0u);
}

TEST(HostCommandLineTest, OverridesReachTheReadersForThisRunOnly) {
    MemoryProfileStore user;
    // Three sources meet in this test: balls are both stored and overridden, lights only stored,
    // and the minimum radius neither. The command line has to win over the store, and the store
    // over the default.
    user.values[MemoryProfileStore::Key(Settings::kSection, "NoBalls")] = "40";
    user.values[MemoryProfileStore::Key(Settings::kSection, "NoLights")] = "5";
    user.values[MemoryProfileStore::Key(Settings::kSection, "BaRadMax")] = "20.000000";
    OverrideProfileStore store(user);
    const HostCommandLine r = Parse({"--root", "--balls", "12", "--radius-max", "7.25", "--fps",
                                     "--no-wood", "--colour2-blue", "3"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    // Overrides go to the wrapper, which holds the user's store underneath; the checks at the end
    // prove that the store below stays as it was.
    for (const auto& o : r.overrides) store.Override(*o.option, o.value);

    const ConfigValues v = Settings::LoadForDialog(store);
    EXPECT_EQ(v.balls, 12u);
    EXPECT_EQ(v.lights, 5u);  // from the user's store
    EXPECT_FLOAT_EQ(v.radiusMax, 7.25f);
    EXPECT_TRUE(v.showFps);
    EXPECT_FALSE(v.wood);
    // Blue is the third channel, index 2.
    EXPECT_FLOAT_EQ(v.colour2[2], 3.0f);
    EXPECT_FLOAT_EQ(v.radiusMin, 5.0f);  // default
    // Nothing was written to the user's settings.
    EXPECT_EQ(user.writes, 0);
    EXPECT_EQ(user.values.at(MemoryProfileStore::Key(Settings::kSection, "NoBalls")), "40");
}

}  // namespace
