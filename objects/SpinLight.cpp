// STUB: replaced by the spinning-light implementation.
#include "objects/SpinLight.h"
SpinLight::SpinLight() { kind = KindSpinLight; }
SpinLight::~SpinLight() = default;
void SpinLight::Init(const Vec3&, float) {}
void SpinLight::Draw(float) {}
Vec3 SpinLight::PathAt(float) const { return {0, 0, 0}; }
