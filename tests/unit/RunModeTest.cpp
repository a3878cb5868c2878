/*
 * Checks how the command line picks the run mode, a window id or an owner window, and how a run
 * picks its window system. The tests walk through lists of inputs, with near misses next to the
 * accepted forms. A refused number comes back as an empty optional, and a first argument that fits
 * no mode as RunMode::None.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/RunMode.h"
#include "app/linux/SessionPlatform.h"

namespace {

struct ArgumentCase {
    std::vector<const char*> args;  // after the program name
    RunMode mode;
};

TEST(RunModeTest, FirstArgumentSelectsTheMode) {
    // One leading / or - may be left out, and case doesn't matter. For c the first letter decides,
    // so /configure and /c:123 count, while s and p must be the whole switch: /s:1 gives None. No
    // argument at all means Configuration, but an empty one doesn't.
    const std::vector<ArgumentCase> cases = {
        {{}, RunMode::Configuration},
        {{"c"}, RunMode::Configuration},
        {{"/c"}, RunMode::Configuration},
        {{"-C"}, RunMode::Configuration},
        {{"/c:123"}, RunMode::Configuration},
        {{"/configure"}, RunMode::Configuration},
        {{"C"}, RunMode::Configuration},
        {{"/s"}, RunMode::FullScreen},
        {{"-S"}, RunMode::FullScreen},
        {{"s"}, RunMode::FullScreen},
        {{"/s", "ignored"}, RunMode::FullScreen},
        {{"/s:1"}, RunMode::None},
        {{"--s"}, RunMode::None},
        {{"//s"}, RunMode::None},
        {{"/p", "123"}, RunMode::Preview},
        {{"-P"}, RunMode::Preview},
        {{"/p:123"}, RunMode::None},
        {{"/a"}, RunMode::None},
        {{""}, RunMode::None},
        {{"/"}, RunMode::None},
        {{"x", "/s"}, RunMode::None},
    };
    for (const auto& c : cases) {
        // The program name goes first, as in main, since the mode is taken from the argument after
        // it.
        std::vector<const char*> argv{"quorvane"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const char* a : c.args) shown += std::string("'") + a + "' ";
        EXPECT_EQ(ChooseRunMode(static_cast<int>(argv.size()), argv.data()), c.mode) << shown;
    }
}

TEST(RunModeTest, MatchSwitchAnyCKeyMatchesConfiguration) {
    // A leading c matches whatever key is asked for.
    EXPECT_TRUE(MatchSwitch("/config", "s"));
    EXPECT_TRUE(MatchSwitch("c", "p"));
    // Other keys must be the whole switch, and a c behind the s doesn't count as leading.
    EXPECT_FALSE(MatchSwitch("/sc", "s"));
    EXPECT_TRUE(MatchSwitch("/S", "s"));
}

TEST(RunModeTest, WindowIdsInDecimalAndHex) {
    EXPECT_EQ(ParseWindowId("123"), 123u);
    EXPECT_EQ(ParseWindowId("0x1a00003"), 0x1a00003u);
    EXPECT_EQ(ParseWindowId("0X1A"), 0x1Au);
    // The whole text has to be one number: trailing letters, a sign or a space spoil it, 0 is no
    // window, and the last one doesn't fit 32 bits.
    for (const char* bad : {"", "0", "0x", "12abc", "-5", " 12", "0x1g", "99999999999"})
        EXPECT_FALSE(ParseWindowId(bad).has_value()) << "'" << bad << "'";
}

// Windows hosts print handles in decimal, some of them signed; 32 bits are significant.
TEST(RunModeTest, WindowHandlesAsWindowsHostsPrintThem) {
    EXPECT_EQ(ParseWindowHandle("65608"), 65608u);
    EXPECT_EQ(ParseWindowHandle("0x10048"), 0x10048u);
    EXPECT_EQ(ParseWindowHandle("4294967295"), 0xFFFFFFFFu);
    // A negative handle keeps its 32-bit pattern: -2 becomes 4294967296 - 2 = 4294967294, which is
    // 0xFFFFFFFE.
    EXPECT_EQ(ParseWindowHandle("-2"), 0xFFFFFFFEu);
    EXPECT_EQ(ParseWindowHandle("-2147483648"), 0x80000000u);
    // A minus sign goes with decimal only, and no further down than -2147483648.
    for (const char* bad :
         {"", "0", "-0", "-", "0x", "12abc", " 12", "4294967296", "-2147483649", "-0x10", "+5"})
        EXPECT_FALSE(ParseWindowHandle(bad).has_value()) << "'" << bad << "'";
}

TEST(RunModeTest, ConfigurationOwnerFromTheColonForm) {
    struct Case {
        std::vector<const char*> args;
        std::optional<uint32_t> owner;
    };
    // The number must follow the colon within the first argument; /c with a separate 1234 names no
    // owner.
    const std::vector<Case> cases = {
        {{"/c:1234"}, 1234u},
        {{"-C:0x20"}, 0x20u},
        {{"c:-2"}, 0xFFFFFFFEu},
        {{"/c"}, std::nullopt},
        {{}, std::nullopt},
        {{"/c:"}, std::nullopt},
        {{"/c:abc"}, std::nullopt},
        {{"/c", "1234"}, std::nullopt},
        // Only a configuration run has an owner.
        {{"/p:1234"}, std::nullopt},
        {{"/s:1234"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"quorvane"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(ConfigurationOwner(static_cast<int>(argv.size()), argv.data()), c.owner)
            << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

TEST(RunModeTest, WindowSystemOfARun) {
    using P = SessionPlatform;
    struct Case {
        bool x11Windows;
        const char* requested;
        bool wayland;
        P expected;
    };
    // The first rule that applies wins: X11 window ids, then a request that isn't empty, then
    // whether a compositor answers. An empty request counts as unset.
    const Case cases[] = {
        // X11 window ids mean X11, whatever the session or the user's choice.
        {true, nullptr, true, P::X11},
        {true, "wayland", true, P::X11},
        // Full screen and the dialog: the compositor when one answers.
        {false, nullptr, true, P::Wayland},
        {false, "", true, P::Wayland},
        {false, nullptr, false, P::X11},
        // The user's own choice stands (the tests' offscreen platform, xcb on Xwayland).
        {false, "xcb", true, P::Keep},
        {false, "offscreen", false, P::Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSessionPlatform(c.x11Windows, c.requested, c.wayland), c.expected)
            << c.x11Windows << " '" << (c.requested ? c.requested : "(unset)") << "' " << c.wayland;
}

}  // namespace
