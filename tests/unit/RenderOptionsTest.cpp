/*
 * Checks the command line of the render mode: what is read from it, which defaults fill the gaps
 * and what is refused. The tests go through the local Parse, which puts the program name and the
 * mode switch in front, so they list only what follows. A refused command line comes back as an
 * empty optional, not as partly filled options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RenderOptions.h"

namespace {

// Takes the list by value, so the insertion leaves the caller's vector as it was and Shown can
// print it afterwards. Unlike the argv of main, the array has no null after its last entry, so the
// parser must stop at the count.
std::optional<RenderOptions> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), {"quorvane", "--render"});
    return RenderOptions::Parse(static_cast<int>(args.size()), args.data());
}

// Brackets each argument, so an empty one still shows as [] in a failure message.
std::string Shown(const std::vector<const char*>& args) {
    std::string s = "--render";
    for (const char* a : args) s += std::string(" [") + a + "]";
    return s;
}

TEST(RenderOptionsTest, ReadsEveryOptionInAnyOrder) {
    const auto options =
        Parse({"out", "--seed", "4294967295", "--dt", "0.5", "--frames", "3", "--size", "64x48"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->directory, "out");
    EXPECT_EQ(options->width, 64);
    EXPECT_EQ(options->height, 48);
    EXPECT_EQ(options->frames, 3);
    EXPECT_DOUBLE_EQ(options->dt, 0.5);
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_FALSE(options->bench);

    // With --bench the directory may be left out. An absent seed is an empty optional, which is
    // not the same as the seed 0 accepted further down.
    const auto bench = Parse({"--bench"});
    ASSERT_TRUE(bench);
    EXPECT_TRUE(bench->bench);
    EXPECT_TRUE(bench->directory.empty());
    EXPECT_EQ(bench->width, 1280);
    EXPECT_EQ(bench->frames, 1);
    EXPECT_FALSE(bench->seed);
}

TEST(RenderOptionsTest, RefusesWhatTheUsageDoesNotAllow) {
    const std::vector<std::vector<const char*>> cases = {
        {},                                           // nowhere to write, no --bench
        {"--size", "64x48"},                          // the same with an option
        {"out", "--frames"},                          // a value missing at the end
        {"out", "--frame", "3"},                      // unknown option
        {"out", "extra"},                             // a second directory
        {"out", "--size", "64"},                      // no x
        {"out", "--size", "x48"},                     // no width
        {"out", "--size", "64x"},                     // no height
        {"out", "--size", "0x48"},                    // zero side
        {"out", "--size", "16385x48"},                // beyond the largest side
        {"out", "--size", "64x48x2"},                 // trailing text
        {"out", "--size", "-64x48"},                  // negative
        {"out", "--frames", "0"},                     // no frame
        {"out", "--frames", "1000001"},               // beyond the cap
        {"out", "--frames", "99999999999999999999"},  // overflows long long
        {"out", "--frames", "3.5"},                   // not an integer
        {"out", "--dt", "-0.1"},                      // time going back
        {"out", "--dt", "nan"},                       // not a number
        {"out", "--dt", "inf"},                       // endless step
        {"out", "--dt", "3600.5"},                    // beyond an hour
        {"out", "--dt", ""},                          // empty
        {"out", "--seed", "4294967296"},              // beyond 32 bits
        {"out", "--seed", "-1"},                      // negative
    };
    // EXPECT doesn't end the test, so one run reports each line that was wrongly accepted.
    for (const auto& args : cases) EXPECT_FALSE(Parse(args)) << Shown(args);
}

TEST(RenderOptionsTest, EdgesOfEveryRangeAreAccepted) {
    const auto low = Parse({"out", "--size", "1x1", "--frames", "1", "--dt", "0", "--seed", "0"});
    ASSERT_TRUE(low);
    EXPECT_EQ(low->width, 1);
    EXPECT_EQ(low->height, 1);
    EXPECT_EQ(low->dt, 0.0);
    EXPECT_EQ(low->seed, 0u);
    // One step further is refused in the test above: a side of 16385, 1000001 frames, a step of
    // 3600.5.
    const auto high =
        Parse({"out", "--size", "16384x16384", "--frames", "1000000", "--dt", "3600"});
    ASSERT_TRUE(high);
    EXPECT_EQ(high->width, 16384);
    EXPECT_EQ(high->frames, 1000000);
    EXPECT_EQ(high->dt, 3600.0);
}

}  // namespace
