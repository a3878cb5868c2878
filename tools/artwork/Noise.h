#pragma once

#include <cstdint>

#include "tools/artwork/Rng.h"

namespace art {

// Gradient noise on a lattice, optionally periodic so textures tile. Output about −1..1.
class Noise {
public:
    explicit Noise(uint64_t seed);
    // period 0: not periodic; otherwise the lattice wraps every `period` cells on x and y.
    float At(float x, float y, int periodX = 0, int periodY = 0) const;
    float At(float x, float y, float z) const;
    // Octave sum with gain 0.5 and lacunarity 2; periods double with each octave.
    float Fbm(float x, float y, int octaves, int periodX = 0, int periodY = 0) const;
    float Fbm(float x, float y, float z, int octaves) const;
    // Sum of |noise| octaves: ridged, billowy structure for veins.
    float Turbulence(float x, float y, int octaves, int periodX = 0, int periodY = 0) const;
    float Turbulence(float x, float y, float z, int octaves) const;

private:
    int Hash(int x, int y) const { return perm_[(perm_[x & 255] + y) & 255]; }
    int Hash(int x, int y, int z) const {
        return perm_[(perm_[(perm_[x & 255] + y) & 255] + z) & 255];
    }
    uint8_t perm_[256];
    float gx_[256], gy_[256], gz_[256];
    float ax_[256], ay_[256];
};

// Cellular distances (nearest and second nearest feature point) on a periodic grid of
// `cells` × `cells` cells over the unit square.
struct Cell {
    float f1, f2;
    int id;
};
Cell Worley(float u, float v, int cells, uint64_t seed);

}  // namespace art
