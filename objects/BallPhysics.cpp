/*
 * Moves a ball by one step and then applies its rules, changing position, velocity and spin in
 * place. Advance slows the ball, moves it and calls Update, which must come last because it brings
 * back a ball carried through the floor or a wall. ResolveContact stands apart and settles a pair
 * of balls that have met.
 */
#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "objects/Ball.h"
#include "objects/Explosion.h"
#include "objects/SceneWorld.h"

namespace {

constexpr float kDrag = 0.000005f;
constexpr float kRestMargin = 20.0f;
constexpr float kRestSpeed = 50.0f;
constexpr float kBlast = 550.0f;
constexpr float kBlastMinDistance = 1.0f;
constexpr int kFlashes = 10;
constexpr int kGlowingFlashes = 2;
constexpr float kWall = 80.0f;
constexpr float kSpinGain = 5.0f;
constexpr float kContactGain = 1.01f;

float Truncate(float v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

void Ball::Advance(float dt) {
    // Per call, not per second: the ball is drawn twice a frame and loses this twice.
    // Drag can stop a ball but never reverse it: beyond that, a fast ball would gain speed.
    velocity = velocity * std::clamp(1.0f - kDrag * Vec3::Length(velocity) * radius, 0.0f, 1.0f);
    Move(dt);
    Update();
}

void Ball::Update() {
    // At rest means both low and slow: a ball of radius 10 bursts once its centre is below 30 and
    // its speed is under 50.
    if (position.z < radius + kRestMargin && Vec3::Length(velocity) < kRestSpeed) {
        for (auto& o : world_.SceneObjects) {
            const Vec3 d = o->position - position;
            const float dist = Vec3::Length(d);
            if (dist > kBlastMinDistance) {
                // The push falls with the square of the distance: 100 at distance 55, 25 at 110.
                // The distance test also leaves out the ball itself, which has no direction from
                // its own centre.
                const float push = kBlast / dist;
                o->velocity = o->velocity + Vec3::Normalized(d) * (push * push);
            }
        }

        auto spawn = [this]() {
            auto p = std::make_unique<Explosion>();
            p->Init(position, (colour * 255.0f + p->colour) / 2.0f, gravity);
            p->sparkTexture = sparkTexture;
            return p;
        };
        const float sparks = explosionFactor * radius;
        if (sparks > 0) {
            int n = 0;
            do {
                world_.PendingObjects.push_back(spawn());
                ++n;
            } while (static_cast<float>(n) < sparks);
        }
        for (int i = 0; i < kFlashes; ++i) {
            auto p = spawn();
            p->velocity = {0, 0, 0};
            p->size = static_cast<int>(RandomRange(radius * 0.5f, radius));
            p->hasGlow = i < kGlowingFlashes;
            if (p->hasGlow) p->glowTexture = glowTexture;
            world_.PendingObjects.push_back(std::move(p));
        }

        // This must follow the spawning, which reads the old position, colour and radius. The new
        // centre can lie up to 80 out, so the wall tests below still have to pull it in.
        Init(gravity, detail, static_cast<int>(radiusMin), static_cast<int>(radiusMax),
             explosionFactor);
    }

    if (position.z < radius) {
        position.z = radius;
        // The bounce always points up, even if the ball was already rising. Truncating ends slow
        // bounces: -37.8 becomes 37, but -0.9 becomes 0.
        velocity.z = std::fabs(Truncate(velocity.z));
        // The cross product is (vy, -vx, 0), level and square to the travel, so falling speed adds
        // no spin.
        const Vec3 sum = spinAxis + Vec3::Cross(velocity, {0, 0, 1});
        const float length = Vec3::Length(sum);
        if (length == 0.0f) {
            // The old axis and the new roll cancel exactly: keep the axis, stop turning.
            spinRate = 0;
        } else {
            spinRate = kSpinGain * length;
            spinAxis = -(sum / length);
        }
    }

    if (position.x > kWall - radius) {
        position.x = kWall - radius;
        velocity.x = -std::fabs(Truncate(velocity.x));
    }
    if (position.x < radius - kWall) {
        position.x = radius - kWall;
        velocity.x = std::fabs(Truncate(velocity.x));
    }
    if (position.y > kWall - radius) {
        position.y = kWall - radius;
        velocity.y = -std::fabs(Truncate(velocity.y));
    }
    if (position.y < radius - kWall) {
        position.y = radius - kWall;
        velocity.y = std::fabs(Truncate(velocity.y));
    }
}

void Ball::ResolveContact(Ball& a, Ball& c, float gap) {
    // Coinciding centres give no direction to reflect along, so both balls start afresh and gap
    // goes unused.
    if (Vec3::Length(a.position - c.position) == 0.0f) {
        // Every ball is initialised with the scene's settings and keeps them, so its own
        // copies are the scene's values.
        for (Ball* b : {&a, &c})
            b->Init(b->gravity, b->detail, static_cast<int>(b->radiusMin),
                    static_cast<int>(b->radiusMax), b->explosionFactor);
        return;
    }
    const float sa = Vec3::Length(a.velocity);
    a.velocity = Vec3::Reflected(a.velocity, Vec3::Normalized(a.position - c.position)) *
                 (kContactGain * sa);
    const float sc = Vec3::Length(c.velocity);
    c.velocity = Vec3::Reflected(c.velocity, Vec3::Normalized(c.position - a.position)) *
                 (kContactGain * sc);
    // Only a is shifted: a positive gap draws it towards c, a negative one drives it away.
    a.position = a.position + Vec3::Normalized(c.position - a.position) * gap;
    a.spinAxis = c.spinAxis;
    a.spinRate = c.spinRate;
}
