#include "objects/Ball.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Random.h"
#include "objects/SceneWorld.h"
#include "render/GLHeaders.h"
#include "resources/ResourceIds.h"

namespace {

// Up to the default detail a ball keeps a sphere of its own (see DrawSphere).
constexpr int kOwnListDetail = 10;
// How far in pixels a finer ball's outline may stray from the circle.
constexpr double kSilhouetteError = 0.3;
// How far apart in pixels a finer wire ball's lines may be drawn.
constexpr double kWireSpacing = 3.0;
constexpr double kPi = 3.14159265358979;

// Stops a texture choice that could otherwise draw forever (every enabled texture
// failing, or a stored file with all of them off).
constexpr int kMaxTextureDraws = 10000;

Vec3 RandomColour(float min, float max) {
    const float r = RandomRange(min, max);
    const float g = RandomRange(min, max);
    const float b = RandomRange(min, max);
    return {r, g, b};
}

}  // namespace

Ball::Ball(SceneWorld& world, const BallLook& look, const Ball* sparkAndGlow) : world_(world) {
    const bool texturable = look.textured && ChooseTexture(look);
    if (sparkAndGlow) {
        sparkTexture = sparkAndGlow->sparkTexture;
        glowTexture = sparkAndGlow->glowTexture;
    } else {
        sparkTexture.LoadBitmap(res::kSpark);
        glowTexture.LoadBitmap(res::kGlow);
    }
    allowSolid = look.solid;
    allowWire = look.wire;
    // A ball without a surface texture never takes the textured style.
    allowTextured = texturable;
    lifetime = 0;
    kind = KindBall;
    // One quadric for the ball's life rather than one per draw.
    quadric = gluNewQuadric();
    Init(100.0f, 10, 5, 15, 3.0f);
}

Ball::~Ball() {
    if (quadric) gluDeleteQuadric(quadric);
}

bool Ball::ChooseTexture(const BallLook& look) {
    const bool luxo = look.luxo, marble = look.marble, wood = look.wood, checker1 = look.checker1,
               checker2 = look.checker2;
    // A texture that fails is remembered only to know when nothing is left to try; the
    // draws themselves stay as they are, so a failing maker hands its share on exactly
    // as the plain loop would.
    bool failedLuxo = false, failedMarble = false, failedWood = false, failedChecker1 = false,
         failedChecker2 = false;
    for (int draw = 0; draw < kMaxTextureDraws; ++draw) {
        if ((!luxo || failedLuxo) && (!marble || failedMarble) && (!wood || failedWood) &&
            (!checker1 || failedChecker1) && (!checker2 || failedChecker2))
            return false;
        const float r = RandomRange(0, 4);
        if (r < 0.3f && luxo) {
            if (texture.LoadBitmap(res::kLuxo)) return true;
            failedLuxo = true;
        }
        if (r < 1.0f && marble) {
            const Vec3 c1 = RandomColour(200, 255);
            const Vec3 c2 = RandomColour(10, 55);
            if (texture.MakeMarble(c1, c2)) return true;
            failedMarble = true;
        } else if (r < 2.0f && wood) {
            if (texture.MakeWood()) return true;
            failedWood = true;
        }
        if (r < 3.0f && checker1) {
            const Vec3 c1 = RandomColour(50, 255);
            const Vec3 c2 = RandomColour(50, 255);
            if (texture.MakeChecker1(c1, c2)) return true;
            failedChecker1 = true;
        }
        if (r <= 4.0f && checker2) {
            const Vec3 c1 = RandomColour(200, 255);
            const Vec3 c2 = RandomColour(10, 55);
            if (texture.MakeChecker2(c1, c2)) return true;
            failedChecker2 = true;
        }
    }
    return false;
}

void Ball::Init(float gravity_, int detail_, int radiusMin_, int radiusMax_,
                float explosionFactor_) {
    radiusMin = static_cast<float>(radiusMin_);
    radiusMax = static_cast<float>(radiusMax_);
    explosionFactor = explosionFactor_;
    gravity = gravity_;
    {
        const float vx = RandomRange(-90, 90);
        const float vy = RandomRange(-90, 90);
        const float vz = RandomRange(-10, 10);
        velocity = {vx, vy, vz};
    }
    {
        const float px = RandomRange(-80, 80);
        const float py = RandomRange(-80, 80);
        const float pz = RandomRange(100, 150);
        position = {px, py, pz};
    }
    radius = RandomRange(static_cast<float>(radiusMin_), static_cast<float>(radiusMax_));
    acceleration = {0, 0, -gravity_};
    detail = detail_;
    spinAxis = {0, 0, 1};
    for (double& m : orientation) m = 0;
    spinAngle = 0;
    spinRate = 0;
    firstDraw = true;

    if (!allowWire && !allowSolid && !allowTextured) {
        // Nothing allowed (only possible in a hand-edited store): plain filled.
        solid = true;
        textured = false;
    } else {
        for (;;) {
            const float r = RandomRange(0, 3);
            if (r < 1.0f && allowWire) {
                solid = false;
                textured = false;
                break;
            }
            if (r < 2.0f && allowSolid) {
                solid = true;
                textured = false;
                break;
            }
            if (r <= 3.0f && allowTextured) {
                solid = true;
                textured = true;
                break;
            }
        }
    }

    if (!textured)
        colour = RandomColour(0.2f, 1.0f);
    else
        colour = {1.0f, 0.95f, 0.8f};
    colour = Vec3::Normalized(colour);
}

void Ball::Draw(float dt) {
    lifetime += dt;

    static const GLfloat kWhite[4] = {1, 1, 1, 1};
    static const GLfloat kShininess[1] = {50};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kWhite);
    glMaterialfv(GL_FRONT, GL_SHININESS, kShininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kWhite);

    if (quadric) {
        gluQuadricNormals(quadric, GLU_SMOOTH);
        gluQuadricDrawStyle(quadric, solid ? GLU_FILL : GLU_LINE);
    }

    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);

    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (quadric) gluQuadricTexture(quadric, GL_TRUE);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
    } else {
        glDisable(GL_TEXTURE_2D);
        // The quadric is kept across draws, so the texture coordinates are switched off
        // again where a fresh quadric would have had none.
        if (quadric) gluQuadricTexture(quadric, GL_FALSE);
        const GLfloat diffuse[4] = {colour.x, colour.y, colour.z, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    }

    Advance(dt);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (firstDraw) {
        glRotatef(static_cast<float>(spinAngle), spinAxis.x, spinAxis.y, spinAxis.z);
        firstDraw = false;
    } else {
        glLoadMatrixd(orientation);
        glRotatef(static_cast<float>(dt * spinRate), spinAxis.x, spinAxis.y, spinAxis.z);
    }
    glGetDoublev(GL_MODELVIEW_MATRIX, orientation);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glMultMatrixd(orientation);
    if (quadric) DrawSphere();
    glPopMatrix();
}

bool Ball::Dump() {
    SceneObject::Dump();
    std::printf("radius   : %f\n", radius);
    std::printf("detail   : %d\n", detail);
    std::printf("colour   : %f %f %f\n", colour.x, colour.y, colour.z);
    std::printf("solid    : %d  textured : %d\n", solid ? 1 : 0, textured ? 1 : 0);
    std::printf("allowed  : solid %d  wire %d  textured %d\n", allowSolid ? 1 : 0,
                allowWire ? 1 : 0, allowTextured ? 1 : 0);
    std::printf("orientation :");
    for (int i = 0; i < 16; ++i) std::printf(i % 4 == 0 ? "\n  %f" : " %f", orientation[i]);
    std::printf("\n");
    return true;
}

// A ball at the default detail or coarser keeps GLU's vertices for its radius in a display
// list of its own: it changes only when the ball is reborn or restyled, and draws exactly
// as GLU's sphere. Finer balls share the world's unit spheres instead (see
// DrawSharedSphere), which at a detail of 100 and a thousand balls is the difference
// between a list per ball of megabytes and a few lists in all.
void Ball::DrawSphere() {
    // Mesa crashes replaying such a list in feedback or selection mode; those draw as before.
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) {
        gluSphere(quadric, radius, 2 * detail, detail);
        return;
    }
    // Most of the mirrored pass is cut to the floor's scissor box; a ball whose picture
    // falls wholly outside it (or outside the window) has nothing to draw.
    cull.Capture();
    const auto picture = cull.ProjectBox({-radius, -radius, -radius}, {radius, radius, radius});
    if (!cull.BoxMayShow({-radius, -radius, -radius}, {radius, radius, radius}, 2)) return;
    if (detail > kOwnListDetail) {
        // Never finer than the picture can show: the silhouette's polygon strays from the
        // circle by R (1 - cos (pi / (2 stacks))), about R pi^2 / (8 stacks^2) pixels.
        int stacks = detail;
        if (picture) {
            const double r =
                std::max(picture->right - picture->left, picture->top - picture->bottom) / 2;
            // A wire ball's picture is its mesh: its lines keep their spacing until they
            // merge.
            const double shown = solid ? std::ceil(kPi * std::sqrt(r / (8 * kSilhouetteError)))
                                       : std::ceil(kPi * r / kWireSpacing);
            stacks = static_cast<int>(std::clamp<double>(shown, kOwnListDetail, detail));
        }
        const unsigned list = world_.spheres.List(stacks, solid, textured);
        if (!list) return;
        glScalef(radius, radius, radius);
        // The scale shortens the normals; lighting wants them whole.
        glEnable(GL_NORMALIZE);
        glCallList(list);
        glDisable(GL_NORMALIZE);
        return;
    }
    const SphereKey key{radius, detail, solid, textured};
    if (!sphereList || !(key == sphereKey)) {
        if (!sphereList) sphereList = SphereLists::NewListNumber();
        glNewList(sphereList, GL_COMPILE);
        gluSphere(quadric, radius, 2 * detail, detail);
        glEndList();
        sphereKey = key;
    }
    glCallList(sphereList);
}
