#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artwork/Canvas.h"
#include "tools/artwork/Mask.h"
#include "tools/artwork/Rgb.h"

// A tiny float raster library: pictures are composed in linear 0..1 floats and
// quantised once at the end, so layering never loses precision.
namespace art {

// Antialiased coverage of a signed-distance shape (negative inside), one pixel soft.
inline float Coverage(float sd) { return Clamp01(0.5f - sd); }

// Fills every pixel of the box [x0, x1) × [y0, y1) through a signed-distance function of
// the pixel centre.
void FillSdf(Canvas& c, int x0, int y0, int x1, int y1,
             const std::function<float(float, float)>& sd, Rgb colour, float opacity = 1);
void FillSdf(Mask& m, const std::function<float(float, float)>& sd, float value = 1);

float SdCircle(float px, float py, float cx, float cy, float r);
float SdEllipse(float px, float py, float cx, float cy, float rx, float ry);
float SdSegment(float px, float py, float ax, float ay, float bx, float by, float r);
float SdRoundBox(float px, float py, float cx, float cy, float hw, float hh, float r);
// Polygon given as x0, y0, x1, y1, ...
float SdPolygon(float px, float py, const std::vector<float>& xy);

// Separable box blur repeated three times (close to a Gaussian of the given radius).
void Blur(Mask& m, int radius);
void Blur(Canvas& c, int radius);

// Height field → lit shade (−1..1 around 0) for a light from the upper left.
Mask Emboss(const Mask& height, float strength);

// 8-bit RGB, top row first.
std::vector<uint8_t> ToBytes(const Canvas& c);
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace art
