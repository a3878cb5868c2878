#pragma once

#include <cstdint>

// Seeded randomness for the artwork. Own generator, so pictures never depend on the
// program's random stream or on the C library.
namespace art {

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next() {
        // splitmix64
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // Uniform in [0, 1).
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hiInclusive) {
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hiInclusive - lo + 1));
    }

private:
    uint64_t s_;
};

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
