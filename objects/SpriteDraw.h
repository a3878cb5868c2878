#pragma once

#include <cstdint>

// Drawing pieces shared by the billboard objects (particles, lights) and the flat ones.

// A colour component on the 0..255 scale, truncated toward zero to a byte.
inline uint8_t ToByte(float value) { return static_cast<uint8_t>(static_cast<int>(value)); }

// Undoes the scene rotation so the local x-z plane faces the viewer.
void FaceViewer(float rotationX, float rotationY, float rotationZ);
// Textured square of half-edge s in the local x-z plane.
void FacingSquare(float s);
// Textured square of half-edge g in the horizontal plane.
void FlatSquare(float g);
