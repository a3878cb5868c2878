/*
 * Copies stored settings into a scene and carries out the key actions that steer it. Loading
 * returns the values as well, and steering changes the caller's pause flag through a reference;
 * only a close action answers true.
 */
#include "app/SceneSetup.h"

#include "scene/Scene.h"
#include "settings/Settings.h"
#include "system/Clock.h"

void ApplySettingsToScene(const SaverValues& values, Scene& scene) { scene.settings = values; }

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
            // Flips the scene's own copy; the store keeps its value.
            if (scene) scene->settings.showStatistics = !scene->settings.showStatistics;
            return false;
        case input::KeyAction::Close:
            return true;
        case input::KeyAction::None:
            return false;
    }
    return false;
}
