#include "scene/SceneSeed.h"

#include <ctime>

namespace {
std::optional<uint32_t> seedOverride;
}

void SetSceneSeedOverride(std::optional<uint32_t> seed) { seedOverride = seed; }

uint32_t SceneSeed() {
    if (seedOverride) return *seedOverride;
    return static_cast<uint32_t>(std::time(nullptr));
}
