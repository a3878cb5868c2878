// STUB: replaced by the particle implementation.
#include "objects/Explosion.h"
Explosion::Explosion() { kind = KindExplosion; }
Explosion::~Explosion() = default;
void Explosion::Init(const Vec3&, const Vec3&, float) {}
void Explosion::Draw(float) {}
