/*
 * Checks how scene seeds are derived, mostly by comparing the random numbers drawn from them. The
 * generator, the guest and the override all outlive a single call, so every draw reseeds first and
 * the last test clears what it set.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "common/Random.h"
#include "scene/SceneSeed.h"

namespace {

// What the scene would draw first from a seed.
std::vector<int> FirstDraws(uint32_t seed) {
    // Reseeding makes the eight draws depend on the seed alone, whatever was drawn before.
    SeedRandom(seed);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(NextRandom());
    return draws;
}

TEST(SceneSeedTest, GuestsStartedInTheSameSecondDrawDifferently) {
    const uint32_t second = 1765880000;
    // X hands each client its own high bits of the id, so windows of different hosts can
    // differ there alone.
    const SceneGuest guests[] = {
        {0x1a00003, 4242},  {0x1c00003, 4242}, {0x1a00004, 4242},
        {0x81a00003, 4242}, {0x1a00003, 4243}, {0, 4242},
    };
    std::vector<std::vector<int>> draws;
    for (const SceneGuest& g : guests) draws.push_back(FirstDraws(GuestSceneSeed(second, g)));
    // Starting j at i + 1 compares each pair once, 15 pairs for six guests.
    for (size_t i = 0; i < draws.size(); ++i)
        for (size_t j = i + 1; j < draws.size(); ++j)
            EXPECT_NE(draws[i], draws[j]) << "guests " << i << " and " << j << " draw alike";
    // A guest a second later draws differently again.
    EXPECT_NE(FirstDraws(GuestSceneSeed(second + 1, guests[0])), draws[0]);
}

TEST(SceneSeedTest, EachMonitorDrawsItsOwnWorldAndThePrimaryKeepsTheSeed) {
    for (const uint32_t seed : {0u, 7u, 1765880000u}) {
        EXPECT_EQ(MonitorSceneSeed(seed, 0), seed);
        std::vector<std::vector<int>> draws;
        for (int monitor = 0; monitor < 4; ++monitor)
            draws.push_back(FirstDraws(MonitorSceneSeed(seed, monitor)));
        for (size_t i = 0; i < draws.size(); ++i)
            for (size_t j = i + 1; j < draws.size(); ++j)
                EXPECT_NE(draws[i], draws[j]) << "seed " << seed << ": monitors " << i << ", " << j;
        // The same seed replays every monitor's world.
        EXPECT_EQ(FirstDraws(MonitorSceneSeed(seed, 2)), draws[2]);
    }
}

TEST(SceneSeedTest, DesignModesKeepTheSecondsHostModeMixesAndAPinWins) {
    // Reads the clock on both sides of the call, so a second that ticks over in between does not
    // fail the test.
    auto bracket = [](auto seed) {
        const auto before = static_cast<uint32_t>(std::time(nullptr));
        const uint32_t s = seed();
        const auto after = static_cast<uint32_t>(std::time(nullptr));
        return std::vector<uint32_t>{s, before, after};
    };
    const auto plain = bracket([] { return SceneSeed(); });
    EXPECT_GE(plain[0], plain[1]);
    EXPECT_LE(plain[0], plain[2]);

    const SceneGuest guest{0x1a00003, 4242};
    SetSceneSeedGuest(guest);
    const auto mixed = bracket([] { return SceneSeed(); });
    // A mixed seed has no useful order, so it must equal the mix of one of the two clock readings.
    EXPECT_TRUE(mixed[0] == GuestSceneSeed(mixed[1], guest) ||
                mixed[0] == GuestSceneSeed(mixed[2], guest));
    EXPECT_NE(mixed[0], mixed[1]);

    // The guest is still set here, which shows that the override beats it.
    SetSceneSeedOverride(7);
    EXPECT_EQ(SceneSeed(), 7u);
    SetSceneSeedOverride(std::nullopt);
    SetSceneSeedGuest(std::nullopt);
}

}  // namespace
