// STUB: replaced by the texture implementation.
#include "render/Texture.h"
bool Texture::LoadBitmap(uint16_t) { return false; }
bool Texture::LoadBitmapWithAlpha(uint16_t, uint16_t) { return false; }
bool Texture::MakeMarble(const Vec3&, const Vec3&) { return true; }
bool Texture::MakeWood() { return true; }
bool Texture::MakeChecker1(const Vec3&, const Vec3&) { return true; }
bool Texture::MakeChecker2(const Vec3&, const Vec3&) { return true; }
bool Texture::MakeSky(const Vec3&, const Vec3&, const Vec3&, float, float, float) { return true; }
