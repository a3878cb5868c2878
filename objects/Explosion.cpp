/*
 * Fades, moves and draws one spark of a burst as a glowing square turned to the viewer. Draw runs
 * Step first and draws nothing once Step has found the spark burnt out and marked it dead. Init
 * redraws velocity and size and clears hasGlow, so a caller's own values for these must be set
 * after it.
 */
#include "objects/Explosion.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "objects/SpriteDraw.h"
#include "render/GLHeaders.h"

namespace {

constexpr float kFade = 50.0f;
constexpr float kDrag = 0.0000001f;
constexpr float kFloorHalfEdge = 100.0f;

}  // namespace

Explosion::Explosion() {
    lifetime = 0;
    kind = KindExplosion;
    Init({0, 0, 0}, {255, 255, 255}, 10);
    hasGlow = false;
}

Explosion::~Explosion() = default;

void Explosion::Init(const Vec3& position_, const Vec3& colour_, float gravity_) {
    position = position_;
    {
        const float vx = RandomRange(-15, 15);
        const float vy = RandomRange(-15, 15);
        const float vz = RandomRange(0, 50);
        velocity = {vx, vy, vz};
    }
    size = static_cast<int>(RandomRange(4, 8));
    acceleration = {0, 0, -(gravity_ / RandomRange(5, 10))};
    {
        const float dr = RandomRange(-30, 0);
        const float dg = RandomRange(-30, 0);
        const float db = RandomRange(-30, 0);
        colour = colour_ + Vec3{dr, dg, db};
    }
    twinkle = true;
    hasGlow = false;
    gravity = gravity_;
}

bool Explosion::Step(float dt) {
    lifetime += dt;
    colour = colour - kFade * dt;
    if (colour.x < 1) colour.x = 1;
    if (colour.y < 1) colour.y = 1;
    if (colour.z < 1) colour.z = 1;
    // Each part stops at 1, so a burnt-out colour has length 1.73 and passes this test, while (1,
    // 1, 2) at 2.45 lives on.
    if (Vec3::Length(colour) < 2) {
        colour = {0, 0, 0};
        dead = true;
        return false;
    }
    velocity =
        velocity * std::clamp(1.0f - Vec3::Length(velocity) * static_cast<float>(size) * kDrag * dt,
                              0.0f, 1.0f);
    Move(dt);
    const float s = static_cast<float>(size);
    // Only sparks over the floor's square are held up; beyond its edge they fall on past it.
    if (position.z < s && std::fabs(position.x) < kFloorHalfEdge &&
        std::fabs(position.y) < kFloorHalfEdge)
        position.z = s;
    return true;
}

void Explosion::Draw(float dt) {
    if (!Step(dt)) return;

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // Light is added to what is behind, so a spark fades out as its colour darkens and needs no
    // sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, sparkTexture.name);
    glEnable(GL_TEXTURE_2D);
    glColor3ub(ToByte(colour.x), ToByte(colour.y), ToByte(colour.z));

    const float s = static_cast<float>(size);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    FaceViewer(cameraRotation.x, cameraRotation.y, cameraRotation.z);
    if (twinkle) glRotatef(RandomRange(0, 360), 0, 1, 0);
    FacingSquare(s);
    glPopMatrix();

    if (dt != 0 && hasGlow) {
        glBindTexture(GL_TEXTURE_2D, glowTexture.name);
        glEnable(GL_TEXTURE_2D);
        glPushMatrix();
        glTranslatef(position.x, position.y, 1);
        glColor4ub(ToByte(colour.x), ToByte(colour.y), ToByte(colour.z), 255);
        // The glow lies just above the floor beneath the spark and widens with its height: size 10
        // at height 20 gives 30.
        const float g = (1.0f + 0.1f * position.z) * s;
        FlatSquare(g);
        glPopMatrix();
    }
}
