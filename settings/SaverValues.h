#pragma once

#include "common/Vec3.h"

// Every scene setting as the saver takes it: read from the store, brought into the
// dialog's range and converted (gravity times ten, background detail truncated).
struct SaverValues {
    bool showStatistics = false;
    bool verbose = true;
    bool interact = false;
    int lightCount = 0;
    int gForce = 0;
    int lightningDistance = 0;
    int lightningDetail = 1;
    int ballCount = 0;
    int ballDetail = 1;
    float ballRadiusMin = 0;
    float ballRadiusMax = 0;
    float explosionSize = 0;
    bool solidBalls = true, wireBalls = true, texturedBalls = true;
    bool useLuxo = true, useMarble = true, useWood = true, useChecker1 = true, useChecker2 = true;
    int starCount = 0;
    int backgroundDetail = 0;
    Vec3 backgroundColour1;
    Vec3 backgroundColour2;
    int titleTime = 0;
    // The frame budget: microseconds from one frame to the next at the least, and frames
    // a second at the most; 0 each for no limit.
    int frameDelay = 0;
    int maxFps = 0;
};
