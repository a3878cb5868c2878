/*
 * Checks the option table's own consistency and how ClampToRange brings stored numbers into an
 * option's range. Other code finds options by setting name or host option name, so both must be
 * unique and lead back to the same table entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "settings/OptionTable.h"

TEST(OptionTable, NamesAreUniqueAndDefaultsLieInTheirRanges) {
    std::set<std::string> settings, hostOptions;
    for (const Option& o : Options()) {
        EXPECT_TRUE(settings.insert(o.setting).second) << o.setting;
        EXPECT_TRUE(hostOptions.insert(o.hostOption).second) << o.hostOption;
        EXPECT_LE(o.min, o.defaultValue) << o.setting;
        EXPECT_GE(o.max, o.defaultValue) << o.setting;
        // Compares addresses: the lookup must return the entry in the table itself, not an equal
        // one.
        EXPECT_EQ(FindOption(o.setting), &o);
        EXPECT_EQ(FindHostOption(o.hostOption), &o);
    }
    EXPECT_EQ(Options().size(), 32u);
    EXPECT_EQ(FindOption("Number"), nullptr);
    EXPECT_EQ(FindHostOption("root"), nullptr);
}

// Some options drop the fraction and others keep it: NoBalls turns 12.9 into 12, while BaRadMax
// keeps 99.5. NaN compares false with both limits, so a plain pair of comparisons would let it
// through; BaExp must give 3.
TEST(OptionTable, ClampKeepsEveryValueInsideTheDialogRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* setting;
        double stored, expected;
    } cases[] = {
        {"NoBalls", 4294967295.0, 1000},
        {"NoBalls", 12, 12},
        {"NoBalls", 12.9, 12},
        {"LightnDa", 0, 1},
        {"LightnDa", 11, 10},
        {"BaRadMin", -3, 0},
        {"BaRadMax", 99.5, 99.5},
        {"BaExp", inf, 100},
        {"BaExp", 1e9, 100},
        {"BaExp", -inf, 0},
        {"BaExp", nan, 3},
        {"BgDetail", 1.5, 1.5},
        {"BgNumSta", 2147483647.0, 20000},
        {"TiShowTi", 3600.7, 3600},
        {"BgCo1R", 300, 255},
        {"TexFps", 7, 1},
        {"AllMonitors", -1, 0},
    };
    for (const Case& c : cases) {
        const Option* o = FindOption(c.setting);
        ASSERT_NE(o, nullptr) << c.setting;
        EXPECT_EQ(ClampToRange(*o, c.stored), c.expected) << c.setting << " " << c.stored;
    }
}
