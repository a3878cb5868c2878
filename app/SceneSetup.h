#pragma once

#include "app/InputRules.h"
#include "settings/SaverValues.h"
#include "system/ProfileStore.h"

class Scene;

// The settings model never knows the scene: whoever builds one copies the settings in.
void ApplySettingsToScene(const SaverValues& values, Scene& scene);
// Returns what it read: the frame budget is the window's to apply.
SaverValues ApplySettingsToScene(sys::ProfileStore& store, Scene& scene, bool preview);

// P and F steer the running scene (`running` is the window's pause flag). True when the
// action ends the saver: the window closes itself.
bool SteerScene(input::KeyAction action, bool& running, Scene* scene);
