/*
 * Steps one generator state that all callers share, so an extra or dropped draw shifts the numbers
 * that follow.
 */
#include "common/Random.h"

namespace {
uint32_t state = 1;
}

int NextRandom() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 32767u);
}

float RandomRange(float min, float max) {
    const float r = static_cast<float>(NextRandom());
    return min + (max - min) * (r * (1.0f / 32767.0f));
}

void SeedRandom(uint32_t seed) { state = seed; }
uint32_t RandomState() { return state; }
