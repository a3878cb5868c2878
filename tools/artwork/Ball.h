#pragma once

#include <functional>

#include "tools/artwork/Raster.h"

namespace art {

struct Vec {
    float x, y, z;
};

// Colour of the ball's surface at a point of the unit sphere in the ball's own frame
// (z is the pole axis; longitude runs around it).
using Surface = std::function<Rgb(const Vec& p)>;

struct BallLook {
    Surface surface;
    float yaw = 0.4f;    // turn about the pole axis, radians
    float pitch = 1.1f;  // pole axis tilt towards the viewer, radians
    float ambient = 0.22f;
    float diffuse = 0.9f;
    float specular = 0.75f;
    float shininess = 36;
    float saturation = 1;  // 0 greys the lit colour
    float fade = 0;        // 0..1 towards the background (a dull, "off" ball)
    float glow = 0;        // hover: a warm rim light and a brighter highlight
    bool wire = false;     // draw only meridians and parallels, back ones dimmer
};

// Draws a shaded ball of radius r centred at (cx, cy) with 4 × 4 supersampling.
void DrawBall(Canvas& c, float cx, float cy, float r, const BallLook& look);
// Soft contact shadow on the ground below a ball.
void DrawBallShadow(Canvas& c, float cx, float cy, float r, float strength);
// A soft halo around a ball (hover highlight), added to the picture; it fades out
// `reach` pixels beyond the ball's edge.
void DrawHalo(Canvas& c, float cx, float cy, float r, float reach, Rgb colour, float strength);

// Longitude 0..1 around the pole and latitude 0..1 from the lower pole.
void LonLat(const Vec& p, float& u, float& v);
// Bilinear lookup of a texture picture with the columns wrapping (longitude).
Rgb SampleWrapped(const Canvas& tex, float u, float v);

}  // namespace art
