#pragma once

#include <cstdint>
#include <optional>

// The scene seeds the random stream from calendar time. Headless runs and tests pin the
// seed instead, so a run can be replayed.
void SetSceneSeedOverride(std::optional<uint32_t> seed);
// The pinned seed, or the calendar time in seconds.
uint32_t SceneSeed();
