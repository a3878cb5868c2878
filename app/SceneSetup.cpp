#include "app/SceneSetup.h"

#include "scene/Scene.h"
#include "settings/Settings.h"
#include "system/Clock.h"

void ApplySettingsToScene(const SaverValues& v, Scene& scene) {
    scene.showStatistics = v.showStatistics;
    scene.verbose = v.verbose;
    scene.interact = v.interact;
    scene.lightCount = v.lightCount;
    scene.gForce = v.gForce;
    scene.lightningDistance = v.lightningDistance;
    scene.lightningDetail = v.lightningDetail;
    scene.ballCount = v.ballCount;
    scene.ballDetail = v.ballDetail;
    scene.ballRadiusMin = v.ballRadiusMin;
    scene.ballRadiusMax = v.ballRadiusMax;
    scene.explosionSize = v.explosionSize;
    scene.solidBalls = v.solidBalls;
    scene.wireBalls = v.wireBalls;
    scene.texturedBalls = v.texturedBalls;
    scene.useLuxo = v.useLuxo;
    scene.useMarble = v.useMarble;
    scene.useWood = v.useWood;
    scene.useChecker1 = v.useChecker1;
    scene.useChecker2 = v.useChecker2;
    scene.starCount = v.starCount;
    scene.backgroundDetail = v.backgroundDetail;
    scene.backgroundColour1 = v.backgroundColour1;
    scene.backgroundColour2 = v.backgroundColour2;
    scene.titleTime = v.titleTime;
}

SaverValues ApplySettingsToScene(sys::ProfileStore& store, Scene& scene, bool preview) {
    SaverValues values = Settings::LoadForSaver(store, preview);
    ApplySettingsToScene(values, scene);
    return values;
}

bool SteerScene(input::KeyAction action, bool& running, Scene* scene) {
    switch (action) {
        case input::KeyAction::TogglePause:
            running = !running;
            // The time paused is not animation time.
            if (scene) scene->lastFrameTime = TimeGetTime();
            return false;
        case input::KeyAction::ToggleStatistics:
            if (scene) scene->showStatistics = !scene->showStatistics;
            return false;
        case input::KeyAction::Close:
            return true;
        case input::KeyAction::None:
            return false;
    }
    return false;
}
