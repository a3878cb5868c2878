#pragma once

#include <cstdint>
#include <optional>

// The scene seeds the random stream from calendar time. Headless runs and tests pin the
// seed instead, so a run can be replayed.
void SetSceneSeedOverride(std::optional<uint32_t> seed);

// Who we are inside a host. Hosts start one process per monitor, often within the same
// second: mixed into the seed, these give each its own picture.
struct SceneGuest {
    uint32_t hostWindow;
    uint32_t processId;
};
void SetSceneSeedGuest(std::optional<SceneGuest> guest);

// The pinned seed; else the calendar time in seconds, mixed with the guest when one is set.
uint32_t SceneSeed();
// The seed of `guest` started at `seconds`.
uint32_t GuestSceneSeed(uint32_t seconds, const SceneGuest& guest);
// The seed of the scene on the saver's `monitor`th other monitor (0: the primary one,
// whose seed is `seed` itself): each monitor its own world, replayed by the same seed.
uint32_t MonitorSceneSeed(uint32_t seed, int monitor);
