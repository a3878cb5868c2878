#pragma once

#include <cstdint>

// The program's one pseudo-random stream: a 15-bit linear congruential generator
// (state * 214013 + 2531011, r = (state >> 16) & 32767). Its state is 1 until seeded,
// so anything drawn before seeding is the same in every run.

// Next raw value, 0..32767.
int NextRandom();
// Uniform in [min, max], both ends included.
float RandomRange(float min, float max);
void SeedRandom(uint32_t seed);
// The generator state, for tests and replays.
uint32_t RandomState();
