#pragma once

// The settings the ball-pair pass reads from the scene.
struct PairPassSettings {
    bool interact = false;
    int gForce = 190;
    int lightningDistance = 40;
    int lightningDetail = 8;
};

// One pass over every pair of SceneObjects whose first member is a ball: particle
// push-out, contacts, bolts and pull. Issues GL (the frame loop compiles it into list 2).
void RunPairPass(const PairPassSettings& settings);
