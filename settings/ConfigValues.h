#pragma once

#include <cstdint>

// The values the configuration dialog edits, as its fields hold them.
struct ConfigValues {
    int32_t videoModeIndex = -1;  // Number
    // False where the compositor sets the outputs' modes (Wayland): the list offers none,
    // and OK keeps the stored mode and Number for X11 sessions.
    bool videoModeApplies = true;
    bool wood = true, marble = true, checker2 = true, checker1 = true, luxo = true;
    bool solid = true, texture = true, wireframe = true;
    bool showFps = false, verboseStartup = true, interaction = false;
    bool allMonitors = false;
    uint32_t balls = 0;
    float gravity = 0;
    uint32_t lights = 0;
    uint32_t ballDetail = 0;
    uint32_t lightningDistance = 0;
    uint32_t lightningDetail = 0;
    float explosionSize = 0;
    float radiusMax = 0;
    float radiusMin = 0;
    float titleTime = 0;
    float backgroundDetail = 0;
    float stars = 0;
    float colour1[3] = {0, 0, 0};  // red, green, blue, 0..255
    float colour2[3] = {0, 0, 0};
};
