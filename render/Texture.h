#pragma once

#include <cstdint>

struct Vec3;

// One OpenGL texture held by value. Copies share the GL name; nothing ever deletes a
// name (they all go with the rendering context).
struct Texture {
    const uint8_t* source = nullptr;  // resource data it was loaded from, header first
    uint32_t name = 0;
    int width = 0;
    int height = 0;

    // RGB texture from a 24-bit bitmap resource. False (name stays 0) when missing.
    bool LoadBitmap(uint16_t id);
    // RGBA: colour from one bitmap, alpha the grey level of another.
    bool LoadBitmapWithAlpha(uint16_t colourId, uint16_t alphaId);

    // Baked 256 x 256 sphere textures. Colours on a 0..255 scale.
    bool MakeMarble(const Vec3& colour1, const Vec3& colour2);
    bool MakeWood();
    bool MakeChecker1(const Vec3& colour1, const Vec3& colour2);
    bool MakeChecker2(const Vec3& colour1, const Vec3& colour2);
    bool MakeSky(const Vec3& colourA, const Vec3& colourB, const Vec3& colourC, float scale,
                 float alpha, float octaves);
};
