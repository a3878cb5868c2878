#include <gtest/gtest.h>

#include "system/DisplayModes.h"

using sys::DisplayModes;

TEST(DisplayModesTest, AStoredRateOfAnyOrTheDefaultTakesEveryListedRate) {
    struct Case {
        int32_t listed, requested;
        bool matches;
    } cases[] = {
        {60, -1, true},   // any
        {75, -1, true},   //
        {60, 0, true},    // the display's default, as Windows and Xvfb report it
        {0, 0, true},     //
        {75, 1, true},    // Windows' other word for the default
        {60, 60, true},   // a fixed rate
        {0, 60, false},   //
        {75, 60, false},  //
        {60, 2, false},   // 2 Hz is a rate, however odd
        {60, -7, true},   // no rate is negative: a hostile value asks for none in particular
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayModes::RateMatches(c.listed, c.requested), c.matches)
            << c.listed << " Hz listed, " << c.requested << " Hz asked";
}
