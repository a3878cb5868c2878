#pragma once

// The settings the ball-pair pass reads from the scene.
struct PairPassSettings {
    bool interact = false;
    int gForce = 190;
    int lightningDistance = 40;
    int lightningDetail = 8;
};

class BoltBatch;

// One pass over every pair of SceneObjects whose first member is a ball: particle
// push-out, contacts, bolts and pull. The bolts replace what `bolts` held; no GL is
// issued, the frame loop draws them once per pass.
void RunPairPass(const PairPassSettings& settings, BoltBatch& bolts);
