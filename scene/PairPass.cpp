#include "scene/PairPass.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "objects/Ball.h"
#include "objects/SceneWorld.h"
#include "render/PerlinNoise.h"
#include "scene/BoltBatch.h"
#include "scene/Scene.h"
#include "settings/SaverValues.h"
#include "system/Quit.h"

namespace {

constexpr int kBoltsPerPair = 2;
constexpr float kNoiseScale = 40.0f;
constexpr float kJitter = 10.0f;
constexpr float kPullGain = 6.0f;
constexpr float kPi = 3.14159265358979f;

// Past a few thousand pairs the bolts only pile up on one another: each ball shows those of
// its first in-range pairs (in pass order), up to an even share of this budget.
constexpr int kBoltPairBudget = 6000;
constexpr int kMinBoltPairsPerBall = 8;

// The segments along a gap of n steps: the interior points while k < n - 1, then the last.
int SegmentsPerBolt(float n) {
    int segments = 1;
    for (int k = 1; static_cast<float>(k) < n - 1.0f; ++k) ++segments;
    return segments;
}

// A pair whose bolts are not drawn still takes its jitter and colours from the stream, so
// the world after it is the one it would have been.
void SkipBolts(float gap, int lightningDetail) {
    const float step = static_cast<float>(11 - lightningDetail);
    const float n = step > 0 ? gap / step : 0.0f;
    const int draws = kBoltsPerPair * (3 + 3 * SegmentsPerBolt(n));
    for (int d = 0; d < draws; ++d) NextRandom();
}

// The colour is drawn here, in the pass, so the random stream keeps its order.
void Segment(BoltBatch& bolts, const Vec3& from, const Vec3& to) {
    const float r = RandomRange(0.5f, 0.7f);
    const float g = RandomRange(0.7f, 0.9f);
    const float b = RandomRange(0.9f, 1.0f);
    bolts.Add(from, to, r, g, b);
}

void Bolts(const Ball& a, const Ball& b, float gap, int lightningDetail, BoltBatch& bolts) {
    const PerlinNoise& noise = SharedNoise();
    const Vec3 s = a.position + Vec3::Normalized(b.position - a.position) * a.radius;
    const Vec3 e = b.position + Vec3::Normalized(a.position - b.position) * b.radius;
    // A step of zero or less would never reach the far ball: draw it straight.
    const float step = static_cast<float>(11 - lightningDetail);
    const float n = step > 0 ? gap / step : 0.0f;
    const Vec3 along = n > 0 ? (e - s) / n : Vec3{0, 0, 0};
    for (int bolt = 0; bolt < kBoltsPerPair; ++bolt) {
        const float jx = RandomRange(-kJitter, kJitter);
        const float jy = RandomRange(-kJitter, kJitter);
        const float jz = RandomRange(-kJitter, kJitter);
        const Vec3 j{jx, jy, jz};
        Vec3 prev = s;
        for (int k = 1; static_cast<float>(k) < n - 1.0f; ++k) {
            const float kf = static_cast<float>(k);
            const Vec3 base = s + along * kf;
            const float h = gap * std::sin(kPi * kf / n);
            const Vec3 p1 = (base + j) / kNoiseScale;
            const Vec3 p2 = (base + j * 2.0f) / kNoiseScale;
            const Vec3 p3 = (base + j * 3.0f) / kNoiseScale;
            const Vec3 p = base + Vec3{h * noise.Fractal3(p1.x, p1.y, p1.z, 2.0f, 4),
                                       h * noise.Fractal3(p2.x, p2.y, p2.z, 2.0f, 4),
                                       h * noise.Fractal3(p3.x, p3.y, p3.z, 2.0f, 4)};
            Segment(bolts, prev, p);
            prev = p;
        }
        Segment(bolts, prev, e);
    }
}

}  // namespace

void RunPairPass(SceneWorld& world, const SaverValues& settings, BoltBatch& bolts) {
    ObjectList& objects = world.SceneObjects;
    bolts.Clear();
    const Vec3 gravity{0, 0, -static_cast<float>(settings.gForce)};
    const size_t count = objects.size();
    int balls = 0;
    for (size_t i = 0; i < count; ++i) {
        if (objects[i]->kind != KindBall) continue;
        static_cast<Ball&>(*objects[i]).boltPairs = 0;
        ++balls;
    }
    const int cap = BoltPairsPerBall(balls);
    for (size_t i = 0; i < count; ++i) {
        // Quadratic in the balls: at a thousand it is a long stretch of the frame.
        if (sys::DrawingStopped()) return;
        if (objects[i]->kind != KindBall) continue;
        // The kind code says it is a ball; no virtual call in the quadratic loop.
        Ball& a = static_cast<Ball&>(*objects[i]);
        for (size_t jIndex = i + 1; jIndex < count; ++jIndex) {
            SceneObject& other = *objects[jIndex];
            if (other.kind == KindExplosion && settings.interact) {
                const float t = Vec3::Length(a.position - other.position) - a.radius;
                if (t < 0)
                    other.position =
                        other.position + Vec3::Normalized(a.position - other.position) * t;
            }
            if (other.kind != KindBall) continue;
            Ball& b = static_cast<Ball&>(other);
            const float gap = Vec3::Length(a.position - b.position) - (a.radius + b.radius);
            if (gap <= 0) {
                Ball::ResolveContact(a, b, gap);
                continue;
            }
            if (gap >= static_cast<float>(settings.lightningDistance)) {
                a.acceleration = gravity;
                b.acceleration = gravity;
                continue;
            }
            if (a.boltPairs < cap && b.boltPairs < cap) {
                Bolts(a, b, gap, settings.lightningDetail, bolts);
                ++a.boltPairs;
                ++b.boltPairs;
            } else {
                SkipBolts(gap, settings.lightningDetail);
            }
            const float k = kPullGain * static_cast<float>(settings.gForce) / (gap + 1.0f);
            a.acceleration = a.acceleration + Vec3::Normalized(b.position - a.position) * k;
            b.acceleration = b.acceleration + Vec3::Normalized(a.position - b.position) * k;
        }
    }
}

int BoltPairsPerBall(int balls) {
    return balls > 0 ? std::max(kMinBoltPairsPerBall, 2 * kBoltPairBudget / balls) : 0;
}

void Scene::PairPass() { RunPairPass(world, settings, bolts); }
