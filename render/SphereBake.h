#pragma once

#include <cstdint>
#include <vector>

#include "common/Vec3.h"

// The baked textures are 256 x 256 pictures of the unit sphere: row i, column j shows
// the point at polar angle pi * i / 256 and azimuth 2 pi * j / 256 (row 0 is the +z pole,
// columns start at +y and turn toward +x).
constexpr int kBakeSize = 256;

Vec3 SpherePoint(int row, int column);

// How many threads share the texel rows of a bake (1 or 2). Every texel comes out the
// same whatever the count; the knob exists so tests can compare the two.
int BakeThreadCount();
void SetBakeThreadCount(int count);

// Gives texture name its baked RGBA texels (kBakeSize square) and the bakes' parameters.
void UploadSphereTexels(uint32_t name, const std::vector<uint8_t>& rgba);
