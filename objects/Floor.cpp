// STUB: replaced by the floor implementation.
#include "objects/Floor.h"
Floor::Floor() {}
Floor::~Floor() = default;
void Floor::Draw(float) {}
