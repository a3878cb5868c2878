// STUB: replaced by the background implementation.
#include "objects/Background.h"
Background::Background(int, const Vec3&, const Vec3&, const Vec3&, float, int, int) {}
Background::~Background() = default;
void Background::Draw(float) {}
