#include <gtest/gtest.h>

#include "app/InputRules.h"
#include "system/Clock.h"
#include "tests/support/FakeClock.h"

using input::KeyAction;

namespace {

TEST(InputRulesTest, KeysInBothModes) {
    struct Case {
        int key;
        bool fullScreen;
        KeyAction action;
    };
    const Case cases[] = {
        {input::kKeyP, true, KeyAction::TogglePause},
        {input::kKeyP, false, KeyAction::TogglePause},
        {input::kKeyF, true, KeyAction::ToggleStatistics},
        {input::kKeyF, false, KeyAction::ToggleStatistics},
        {'A', true, KeyAction::Close},
        {0x1B, true, KeyAction::Close},  // escape
        {0, true, KeyAction::Close},     // a key with no code of its own (shift)
        {'A', false, KeyAction::None},
        {0x1B, false, KeyAction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input::OnKeyDown(c.key, c.fullScreen), c.action)
            << "key " << c.key << (c.fullScreen ? " full screen" : " preview");
    EXPECT_EQ(input::OnSystemKey(true), KeyAction::Close);
    EXPECT_EQ(input::OnSystemKey(false), KeyAction::None);
    EXPECT_EQ(input::OnFocusLost(true), KeyAction::Close);
    EXPECT_EQ(input::OnFocusLost(false), KeyAction::None);
    EXPECT_TRUE(input::SwallowCloseRequest(true));
    EXPECT_FALSE(input::SwallowCloseRequest(false));
}

// Moves the pointer in `steps` equal steps of `pixels` along x, `ms` apart; returns the
// step at which the rule asked to close, or -1.
int Drift(input::MouseRule& rule, FakeClock& clock, float& x, int steps, float pixels, double ms,
          bool fullScreen = true) {
    for (int i = 0; i < steps; ++i) {
        clock.Advance(ms);
        x += pixels;
        if (rule.OnMouseMove(x, 0, TimeGetTime(), fullScreen)) return i;
    }
    return -1;
}

TEST(InputRulesTest, SixHundredPixelsInTheFirstSecondClose) {
    FakeClock clock;
    input::MouseRule rule;
    float x = 100;
    EXPECT_FALSE(rule.OnMouseMove(x, 0, TimeGetTime(), true));  // opens the window
    // 12 moves of 50 px, 50 ms apart: the 11th takes the total past 500.
    EXPECT_EQ(Drift(rule, clock, x, 12, 50, 50), 10);
}

TEST(InputRulesTest, FourHundredPixelsEverySecondNeverClose) {
    FakeClock clock;
    input::MouseRule rule;
    float x = 0;
    rule.OnMouseMove(x, 0, TimeGetTime(), true);
    EXPECT_EQ(Drift(rule, clock, x, 10 * 60, 40, 100), -1);  // 60 s at 400 px/s
}

TEST(InputRulesTest, LargeJumpAfterOneSecondOpensANewWindow) {
    FakeClock clock;
    input::MouseRule rule;
    rule.OnMouseMove(0, 0, TimeGetTime(), true);
    clock.Advance(400);
    EXPECT_FALSE(rule.OnMouseMove(300, 0, TimeGetTime(), true));
    EXPECT_DOUBLE_EQ(rule.Travelled(), 300);
    clock.Advance(600);  // exactly 1000 ms after the window opened
    EXPECT_FALSE(rule.OnMouseMove(2000, 0, TimeGetTime(), true));
    EXPECT_DOUBLE_EQ(rule.Travelled(), 0);
    // The new window counts from here: 450 more is still within the limit, 60 more is not.
    clock.Advance(100);
    EXPECT_FALSE(rule.OnMouseMove(2450, 0, TimeGetTime(), true));
    clock.Advance(100);
    EXPECT_TRUE(rule.OnMouseMove(2510, 0, TimeGetTime(), true));
}

TEST(InputRulesTest, ExactlyFiveHundredDoesNotClose) {
    FakeClock clock;
    input::MouseRule rule;
    rule.OnMouseMove(0, 0, TimeGetTime(), true);
    clock.Advance(10);
    EXPECT_FALSE(rule.OnMouseMove(300, 400, TimeGetTime(), true));  // 500 px diagonal
    clock.Advance(10);
    EXPECT_TRUE(rule.OnMouseMove(300, 401, TimeGetTime(), true));
}

// Crossing from one output's window to another's: the coordinates jump from one window's
// right edge to the other's left edge, which is no travel; what is travelled in the
// other window still adds to the same second.
TEST(InputRulesTest, AnotherWindowsCoordinatesCountFromTheirOrigin) {
    FakeClock clock;
    input::MouseRule rule;
    rule.OnMouseMove(1000, 300, TimeGetTime(), true);
    clock.Advance(50);
    EXPECT_FALSE(rule.OnMouseMove(1279, 300, TimeGetTime(), true));
    rule.MoveOrigin(0, 300);
    clock.Advance(50);
    EXPECT_FALSE(rule.OnMouseMove(0, 300, TimeGetTime(), true));
    EXPECT_DOUBLE_EQ(rule.Travelled(), 279);
    clock.Advance(50);
    EXPECT_FALSE(rule.OnMouseMove(200, 300, TimeGetTime(), true));
    clock.Advance(50);
    EXPECT_TRUE(rule.OnMouseMove(230, 300, TimeGetTime(), true));
}

TEST(InputRulesTest, PreviewKeepsCountingButNeverCloses) {
    FakeClock clock;
    input::MouseRule rule;
    float x = 0;
    rule.OnMouseMove(x, 0, TimeGetTime(), false);
    EXPECT_EQ(Drift(rule, clock, x, 10, 100, 10, false), -1);
    EXPECT_DOUBLE_EQ(rule.Travelled(), 1000);
    // The same state in full screen would close at once.
    clock.Advance(10);
    EXPECT_TRUE(rule.OnMouseMove(x + 1, 0, TimeGetTime(), true));
}

}  // namespace
