#pragma once

#include "objects/BallLook.h"
#include "objects/SceneObject.h"
#include "render/ScreenCull.h"

class GLUquadric;
struct SceneWorld;

// A bouncing sphere: solid, wire-frame or textured; explodes when it comes to rest and
// is reborn above the box.
class Ball : public SceneObject {
public:
    // world: where the ball pushes its neighbours and leaves its sparks when it explodes.
    // sparkAndGlow: an earlier ball whose spark and glow textures (the same pictures for
    // every ball) this one uses instead of loading its own.
    Ball(SceneWorld& world, const BallLook& look, const Ball* sparkAndGlow = nullptr);
    ~Ball() override;
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    void Init(float gravity, int detail, int radiusMin, int radiusMax, float explosionFactor);
    void Draw(float dt) override;
    bool Dump() override;

    // Drag, move, then the ball rules.
    void Advance(float dt);
    void Update();
    static void ResolveContact(Ball& a, Ball& c, float gap);

    Vec3 colour;
    bool solid = true;
    bool textured = false;
    bool firstDraw = true;
    bool allowSolid = true;
    bool allowWire = true;
    bool allowTextured = true;
    int detail = 10;
    float radius = 10;
    float explosionFactor = 3;
    float radiusMin = 5;
    float radiusMax = 15;
    Texture sparkTexture;
    Texture glowTexture;
    // Null when GLU could not make one; the ball is then not drawn.
    GLUquadric* quadric = nullptr;
    // Pairs whose bolts this ball showed in the current pair pass.
    int boltPairs = 0;

private:
    struct SphereKey {
        float radius = 0;
        int detail = 0;
        bool solid = false, textured = false;
        bool operator==(const SphereKey&) const = default;
    };
    void DrawSphere();
    SceneWorld& world_;
    unsigned sphereList = 0;
    SphereKey sphereKey;
    ScreenCull cull;

    // The surface texture, drawn once at construction. False when none could be made.
    bool ChooseTexture(const BallLook& look);
};
