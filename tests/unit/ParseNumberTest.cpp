#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/ParseNumber.h"

#if defined(__GLIBC__)
#include <locale.h>
#include <stdlib.h>
#endif

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
    const char* text;
    double value;  // NaN where a NaN is expected
    size_t length;
};

// What strtod reads in the C locale: the settings file, the dialog and the command line
// all kept these results when they moved to the helper.
const Case kCases[] = {
    {"5", 5, 1},
    {" 1.5x", 1.5, 4},
    {"\t\n 2", 2, 4},
    {"", 0, 0},
    {"abc", 0, 0},
    {"-", 0, 0},
    {".", 0, 0},
    {"- 1", 0, 0},
    {"e5", 0, 0},
    {"1e3", 1000, 3},
    {"1e", 1, 1},
    {"1e+", 1, 1},
    {"1.5e3.2", 1500, 5},
    {"+3", 3, 2},
    {".5", 0.5, 2},
    {"5.", 5, 2},
    {"-.5e-1x", -0.05, 6},
    {"0001.5000", 1.5, 9},
    {"1,5", 1, 1},
    {"-0", -0.0, 2},
    {"inf", kInf, 3},
    {"INF", kInf, 3},
    {"+inf", kInf, 4},
    {"-inf", -kInf, 4},
    {"infinity", kInf, 8},
    {"infinit", kInf, 3},
    {"nan", NAN, 3},
    {"-nan", NAN, 4},
    {"nan(123)", NAN, 8},
    {"0x10", 16, 4},
    {"0x1p4", 16, 5},
    {"0x.8", 0.5, 4},
    {"  -0x1Ap-1z", -13, 10},
    {"0x", 0, 1},
    {"0xg", 0, 1},
    {"0x1g", 1, 3},
    {"1.7976931348623157e308", 1.7976931348623157e308, 22},
    {"1.8e308", kInf, 7},
    {"1e999", kInf, 5},
    {"-1e999", -kInf, 6},
    {"0x1p99999", kInf, 9},
    {"123456789e99999999999999999999", kInf, 30},
    // An exponent at the very end of 64 bits, beside digits that add to it.
    {"3e9223372036854775807", kInf, 21},
    {"0.003e-9223372036854775807", 0, 26},
    {"1e-999", 0, 6},
    {"0.0000001e-320", 0, 14},
    {"2e-324", 0, 6},
    {"4.9e-324", 4.9406564584124654e-324, 8},
    {"1e-310", 1e-310, 6},
};

void ExpectCase(const Case& c, const ParsedNumber& got) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(got.length, c.length);
    if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(got.value)) << got.value;
    } else {
        EXPECT_EQ(got.value, c.value);
        EXPECT_EQ(std::signbit(got.value), std::signbit(c.value));
    }
}

}  // namespace

TEST(ParseNumber, ReadsAsStrtodInTheCLocale) {
    for (const Case& c : kCases) ExpectCase(c, ParseNumber(c.text));
    EXPECT_EQ(ParseNumberOrZero(" 2.25 and more"), 2.25);
    EXPECT_EQ(ParseNumberOrZero("none"), 0);
}

TEST(ParseNumber, ReadsOnlyTheViewNotPastIt) {
    const std::string text = "12345";
    ExpectCase({"12", 12, 2}, ParseNumber(std::string_view(text).substr(0, 2)));
    const std::string hex = "0x1p4";
    ExpectCase({"0x", 0, 1}, ParseNumber(std::string_view(hex).substr(0, 2)));
}

#if defined(__GLIBC__)
// The readers used glibc's strtod_l in the C locale before; every case agrees with it.
TEST(ParseNumber, AgreesWithGlibcStrtodInTheCLocale) {
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    ASSERT_NE(cLocale, locale_t(0));
    for (const Case& c : kCases) {
        char* end = nullptr;
        const double expected = strtod_l(c.text, &end, cLocale);
        ExpectCase({c.text, expected, size_t(end - c.text)}, ParseNumber(c.text));
    }
    freelocale(cLocale);
}
#endif
