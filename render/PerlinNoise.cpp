// STUB: replaced by the noise implementation.
#include "render/PerlinNoise.h"
PerlinNoise::PerlinNoise() : permutation{}, gradients{} {}
float PerlinNoise::Noise3(float, float, float) const { return 0; }
float PerlinNoise::Fractal3(float, float, float, float, int) const { return 0; }
const PerlinNoise& SharedNoise() {
    static PerlinNoise noise;
    return noise;
}
