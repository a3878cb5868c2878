#include "scene/SceneSeed.h"

#include <ctime>

namespace {
std::optional<uint32_t> seedOverride;
std::optional<SceneGuest> sceneGuest;

// Every input bit reaches every output bit: the stream hands out only bits 16 to 30 of
// its state, and seeds that differed in the top bits alone would draw the same numbers.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
}  // namespace

void SetSceneSeedOverride(std::optional<uint32_t> seed) { seedOverride = seed; }

void SetSceneSeedGuest(std::optional<SceneGuest> guest) { sceneGuest = guest; }

uint32_t GuestSceneSeed(uint32_t seconds, const SceneGuest& guest) {
    return Mix(seconds ^ Mix(guest.hostWindow ^ Mix(guest.processId)));
}

uint32_t MonitorSceneSeed(uint32_t seed, int monitor) {
    return monitor == 0 ? seed : Mix(seed ^ Mix(static_cast<uint32_t>(monitor)));
}

uint32_t SceneSeed() {
    if (seedOverride) return *seedOverride;
    const auto seconds = static_cast<uint32_t>(std::time(nullptr));
    return sceneGuest ? GuestSceneSeed(seconds, *sceneGuest) : seconds;
}
