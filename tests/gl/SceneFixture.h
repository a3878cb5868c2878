#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/SceneSetup.h"
#include "objects/Background.h"
#include "objects/Floor.h"
#include "objects/Title.h"
#include "render/GLContext.h"
#include "scene/Scene.h"
#include "scene/SceneSeed.h"
#include "settings/Settings.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryProfileStore.h"

// A scene on an offscreen surface, built the way the saver window builds it: settings
// copied in from a store, context size set, Init, the first size notification (unless
// the test wants the start-up console as Init left it).
class SceneHarness {
public:
    SceneHarness(int width, int height, uint32_t seed,
                 const std::function<void(Scene&)>& adjust = nullptr, bool resize = true)
        : surface(width, height) {
        SetSceneSeedOverride(seed);
        scene = std::make_unique<Scene>(&surface);
        ApplySettingsToScene(store, *scene, false);
        scene->settings.verbose = false;
        if (adjust) adjust(*scene);
        scene->glContext->width = width;
        scene->glContext->height = height;
        scene->Init();
        if (resize) scene->Resize(width, height);
    }
    ~SceneHarness() {
        scene.reset();
        SetSceneSeedOverride(std::nullopt);
    }

    // One frame, `ms` after the previous one (the first frame ignores it).
    std::vector<uint8_t> Frame(double ms) {
        clock.Advance(ms);
        scene->Render();
        return surface.ReadPixels();
    }

    FakeClock clock;
    MemoryProfileStore store;
    OffscreenSurface surface;
    std::unique_ptr<Scene> scene;
};

// A small scene: no balls, lights or stars, so frame tests see only their own objects.
inline void EmptyScene(Scene& scene) {
    scene.settings.ballCount = 0;
    scene.settings.lightCount = 0;
    scene.settings.starCount = 0;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Mean colour of a rectangle of a top-down RGBA picture.
inline Rgb MeanColour(const std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1,
                      int y1) {
    Rgb sum;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}
