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
