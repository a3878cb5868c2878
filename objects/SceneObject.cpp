/*
 * Supplies the base object's creation stamp, empty Draw, state dump and motion step.
 */
#include "objects/SceneObject.h"

#include <cstdio>

#include "system/Clock.h"

SceneObject::SceneObject() : lifetime(static_cast<float>(TimeGetTime())) {}

SceneObject::~SceneObject() = default;

void SceneObject::Draw(float) {}

bool SceneObject::Dump() {
    std::printf("position : %f %f %f\n", position.x, position.y, position.z);
    std::printf("velocity : %f %f %f\n", velocity.x, velocity.y, velocity.z);
    std::printf("lifetime : %f\n", lifetime);
    return true;
}

void SceneObject::Move(float dt) {
    // Averaging old and new velocity is exact here: from rest, acceleration 10 over 1 s moves 5.
    const Vec3 w = velocity + acceleration * dt;
    position = position + ((velocity + w) / 2.0f) * dt;
    velocity = w;
}
