#pragma once

#include "settings/SaverValues.h"
#include "system/ProfileStore.h"

class Scene;

// The settings model never knows the scene: whoever builds one copies the settings in.
void ApplySettingsToScene(const SaverValues& values, Scene& scene);
void ApplySettingsToScene(sys::ProfileStore& store, Scene& scene, bool preview);
