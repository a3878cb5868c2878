/*
 * Moves a light along three independent sine waves and draws it with additive blending. Init picks
 * the periods, Step advances the clocks and fills position and trail from PathAt, and Draw runs
 * Step before it issues any GL call. A draw with dt 0 repeats the same place without advancing.
 * Draw leaves blending on and depth writes off, so whatever draws next must set its own state.
 */
#include "objects/SpinLight.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "objects/SpriteDraw.h"
#include "render/GLHeaders.h"
#include "resources/ResourceIds.h"

namespace {

constexpr float kReach = 90.0f;
constexpr float kLift = 50.0f;
constexpr float kTrailStep = 0.4f;
constexpr double kTwoPi = 6.283185307179586;
// Cycles a path clock runs before it wraps: rare enough to leave short runs untouched,
// soon enough (100 to 300 s) that a frame's step stays exact to a few thousandths.
constexpr double kWrapCycles = 32;

// Advances one path clock; the axis's sine has period 2 pi p in u = 10 t.
float Advance(float clock, float dt, float period) {
    clock += dt;
    const double wrap = kWrapCycles * kTwoPi * period / 10.0;
    // Dropping whole cycles leaves the sine unchanged: period 5 wraps at about 100.5 s, where u /
    // 5 is 64 pi.
    if (clock >= wrap) clock = static_cast<float>(std::fmod(static_cast<double>(clock), wrap));
    return clock;
}

}  // namespace

SpinLight::SpinLight() {
    // The base stamps lifetime with the clock; here it counts seconds from zero.
    lifetime = 0;
    Init({255, 255, 255}, 15);
}

SpinLight::~SpinLight() = default;

void SpinLight::Init(const Vec3& colour_, float size_) {
    // PathAt divides by the periods, so this range must stay clear of zero.
    const float px = RandomRange(5, 15);
    const float py = RandomRange(5, 15);
    const float pz = RandomRange(5, 15);
    periods = {px, py, pz};
    size = static_cast<int>(size_);
    colour = colour_;
    kind = KindSpinLight;
    glowTexture.LoadBitmap(res::kGlow);
}

Vec3 SpinLight::PathAt(float u) const { return PathAt(Vec3(u, u, u)); }

// x and y swing 90 either way; z runs from size to size + 100, so size 15 stays between 15 and
// 115.
Vec3 SpinLight::PathAt(const Vec3& u) const {
    return {kReach * std::sin(u.x / periods.x), kReach * std::sin(u.y / periods.y),
            static_cast<float>(size) + kLift * (std::sin(u.z / periods.z) + 1.0f)};
}

void SpinLight::Draw(float dt) {
    Step(dt);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glEnable(GL_TEXTURE_2D);
    glColor4ub(ToByte(colour.x), ToByte(colour.y), ToByte(colour.z), 255);

    const float s = static_cast<float>(size);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    FaceViewer(cameraRotation.x, cameraRotation.y, cameraRotation.z);
    FacingSquare(s);

    glDisable(GL_TEXTURE_2D);
    // Clamped before ToByte, which would wrap: 255 * 1.2 = 306 would come out as 50.
    const GLubyte br =
        ToByte(std::min(255.0f, static_cast<float>(static_cast<int>(colour.x * 1.2f))));
    const GLubyte bg =
        ToByte(std::min(255.0f, static_cast<float>(static_cast<int>(colour.y * 1.2f))));
    const GLubyte bb =
        ToByte(std::min(255.0f, static_cast<float>(static_cast<int>(colour.z * 1.2f))));
    // The arms fade to black at their ends, which adds nothing under this blending.
    glBegin(GL_LINES);
    glColor4ub(0, 0, 0, 255);
    glVertex3f(-s, 0, -s);
    glColor4ub(br, bg, bb, 255);
    glVertex3f(0, 0, 0);
    glColor4ub(br, bg, bb, 255);
    glVertex3f(0, 0, 0);
    glColor4ub(0, 0, 0, 255);
    glVertex3f(s, 0, s);
    glColor4ub(0, 0, 0, 255);
    glVertex3f(s, 0, -s);
    glColor4ub(br, bg, bb, 255);
    glVertex3f(0, 0, 0);
    glColor4ub(br, bg, bb, 255);
    glVertex3f(0, 0, 0);
    glColor4ub(0, 0, 0, 255);
    glVertex3f(-s, 0, s);
    glEnd();
    glPopMatrix();

    glBindTexture(GL_TEXTURE_2D, texture.name);
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < kTrailLength; ++i) {
        // Each later ghost is dimmer and smaller: i = 5 gives f = 0.5, so size 15 draws as 7.
        const float f = 1.0f - 0.1f * static_cast<float>(i);
        glColor4ub(ToByte(colour.x * f), ToByte(colour.y * f), ToByte(colour.z * f), 255);
        glPushMatrix();
        glTranslatef(trail[i].x, trail[i].y, trail[i].z);
        FaceViewer(cameraRotation.x, cameraRotation.y, cameraRotation.z);
        FacingSquare(static_cast<float>(static_cast<int>(s * f)));
        glPopMatrix();
    }

    // The frame's second pass has dt 0, so the glow is added to the picture just once.
    if (dt != 0) {
        glBindTexture(GL_TEXTURE_2D, glowTexture.name);
        glEnable(GL_TEXTURE_2D);
        glPushMatrix();
        glTranslatef(position.x, position.y, 1);
        // A higher light spreads a wider, fainter glow: at size 15, z = 15 gives 0.925 and
        // half-edge 37.5, z = 115 gives 0.425 and 187.5.
        const float dim = 1.0f - 0.005f * position.z;
        glColor4ub(ToByte(colour.x * dim), ToByte(colour.y * dim), ToByte(colour.z * dim), 255);
        const float g = (1.0f + 0.1f * position.z) * s;
        FlatSquare(g);
        glPopMatrix();
    }
}

void SpinLight::Step(float dt) {
    lifetime += dt;
    pathTime = Vec3(Advance(pathTime.x, dt, periods.x), Advance(pathTime.y, dt, periods.y),
                    Advance(pathTime.z, dt, periods.z));
    const Vec3 u(10.0f * pathTime.x, 10.0f * pathTime.y, 10.0f * pathTime.z);
    position = PathAt(u);
    for (int i = 0; i < kTrailLength; ++i) {
        const float back = kTrailStep * static_cast<float>(i);
        // Just after a wrap this goes below zero, which is harmless because the sine is periodic.
        trail[i] = PathAt(Vec3(u.x - back, u.y - back, u.z - back));
    }
}
