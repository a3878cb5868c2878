#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app/SceneSetup.h"
#include "objects/Ball.h"
#include "objects/SpinLight.h"
#include "render/GLContext.h"
#include "scene/Scene.h"
#include "scene/SceneSeed.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryProfileStore.h"

namespace {

constexpr int kW = 96, kH = 64;

// One scene on a surface of its own, built as the saver window builds it; each scene has
// its own context, so a frame of one must make that context current first.
struct OwnScene {
    OwnScene(uint32_t seed, int balls, int lights, int monitor = 0) : surface(kW, kH) {
        SetSceneSeedOverride(seed);
        scene = std::make_unique<Scene>(&surface, monitor);
        MemoryProfileStore store;
        ApplySettingsToScene(store, *scene, false);
        scene->settings.verbose = false;
        scene->settings.starCount = 0;
        scene->settings.ballCount = balls;
        scene->settings.lightCount = lights;
        scene->glContext->width = kW;
        scene->glContext->height = kH;
        scene->Init();
        scene->Resize(kW, kH);
        SetSceneSeedOverride(std::nullopt);
    }

    std::vector<uint8_t> Frame() {
        scene->glContext->MakeCurrent();
        scene->Render();
        return surface.ReadPixels();
    }

    size_t Count(ObjectKind kind) const {
        return static_cast<size_t>(
            std::count_if(scene->world.SceneObjects.begin(), scene->world.SceneObjects.end(),
                          [kind](const auto& o) { return o->kind == kind; }));
    }

    OffscreenSurface surface;
    std::unique_ptr<Scene> scene;
};

bool ShowsSomething(const std::vector<uint8_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [&](uint8_t v) { return v != pixels[0]; });
}

}  // namespace

// Two scenes in one process keep their objects and frame counts apart: building, running
// or deleting one leaves the other's world as it was.
TEST(TwoScenes, EachSceneOwnsItsWorldAndFrames) {
    FakeClock clock;
    OwnScene a(31, 3, 1);
    ASSERT_EQ(a.scene->world.SceneObjects.size(), 4u);
    auto b = std::make_unique<OwnScene>(32, 5, 2);

    EXPECT_EQ(a.Count(KindBall), 3u);
    EXPECT_EQ(a.Count(KindSpinLight), 1u);
    EXPECT_EQ(b->Count(KindBall), 5u);
    EXPECT_EQ(b->Count(KindSpinLight), 2u);
    std::set<const SceneObject*> ofA;
    for (const auto& o : a.scene->world.SceneObjects) ofA.insert(o.get());
    for (const auto& o : b->scene->world.SceneObjects) EXPECT_EQ(ofA.count(o.get()), 0u);

    // Until both have had an explosion: each ball's sparks go to its own world.
    bool sparksInA = false, sparksInB = false;
    int frames = 0;
    for (; frames < 600 && !(sparksInA && sparksInB); ++frames) {
        clock.Advance(40);
        const std::vector<uint8_t> pictureA = a.Frame();
        const std::vector<uint8_t> pictureB = b->Frame();
        if (frames % 50 == 0) {
            EXPECT_TRUE(ShowsSomething(pictureA)) << frames;
            EXPECT_TRUE(ShowsSomething(pictureB)) << frames;
            EXPECT_NE(pictureA, pictureB) << frames;
        }
        sparksInA = sparksInA || a.Count(KindExplosion) > 0;
        sparksInB = sparksInB || b->Count(KindExplosion) > 0;
        ASSERT_EQ(a.Count(KindBall), 3u) << frames;
        ASSERT_EQ(b->Count(KindBall), 5u) << frames;
    }
    EXPECT_TRUE(sparksInA && sparksInB);
    clock.Advance(40);
    a.Frame();
    EXPECT_EQ(a.scene->frameState.frameCount, frames + 1.0);
    EXPECT_EQ(b->scene->frameState.frameCount, static_cast<double>(frames));

    b.reset();
    EXPECT_EQ(a.Count(KindBall), 3u);
    EXPECT_EQ(a.Count(KindSpinLight), 1u);
    clock.Advance(40);
    EXPECT_TRUE(ShowsSomething(a.Frame()));
    EXPECT_EQ(a.scene->frameState.frameCount, frames + 2.0);
}

// One pinned seed: each monitor's scene builds a world of its own, and the same monitor
// builds the same world again.
TEST(TwoScenes, EachMonitorBuildsItsOwnWorldFromOneSeed) {
    FakeClock clock;
    auto ballPlaces = [](const OwnScene& own) {
        std::vector<float> places;
        for (const auto& o : own.scene->world.SceneObjects)
            if (o->kind == KindBall) {
                places.push_back(o->position.x);
                places.push_back(o->position.y);
                places.push_back(o->position.z);
            }
        return places;
    };
    const OwnScene primary(7, 4, 1, 0);
    const OwnScene second(7, 4, 1, 1);
    const OwnScene secondAgain(7, 4, 1, 1);
    ASSERT_EQ(ballPlaces(primary).size(), 12u);
    EXPECT_NE(ballPlaces(primary), ballPlaces(second));
    EXPECT_EQ(ballPlaces(second), ballPlaces(secondAgain));
}
