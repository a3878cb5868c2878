#pragma once

// Gradient noise after the reference implementation, with a fractal octave sum.
// Tables come from the shared random stream at construction.
class PerlinNoise {
public:
    PerlinNoise();

    float Noise3(float x, float y, float z) const;
    // Sum of n - 1 octaves (n <= 1 gives 0); amplitude falls by 1/alpha per octave.
    float Fractal3(float x, float y, float z, float alpha, int n) const;

    static constexpr int kSize = 256;
    int permutation[kSize + kSize + 2];
    float gradients[kSize + kSize + 2][3];
};

// The shared instance, built at program start before the stream is seeded.
const PerlinNoise& SharedNoise();
