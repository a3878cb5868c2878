#pragma once

// Gradient noise after the reference implementation, with a fractal octave sum.
// Tables come from the shared random stream at construction.
class PerlinNoise {
public:
    PerlinNoise();

    float Noise3(float x, float y, float z) const;
    // Sum of n - 1 octaves (n <= 1 gives 0); amplitude falls by 1/alpha per octave.
    float Fractal3(float x, float y, float z, float alpha, int n) const;
    // out[i] = Fractal3(x[i], y[i], z[i], alpha, n) to the bit, several points at a time
    // where the CPU allows. out may not alias the inputs.
    void Fractal3Batch(const float* x, const float* y, const float* z, int count, float alpha,
                       int n, float* out) const;

    static constexpr int kSize = 256;
    int permutation[kSize + kSize + 2];
    float gradients[kSize + kSize + 2][3];
};

// The shared instance, built at program start before the stream is seeded.
const PerlinNoise& SharedNoise();

// Whether the batch calls run the vector kernel (when the CPU has one). Off forces the
// point-by-point path, so tests can hold both paths to the same results.
void SetNoiseVectorKernel(bool enabled);
// True when batch calls will use a vector kernel on this CPU.
bool NoiseVectorKernelActive();
