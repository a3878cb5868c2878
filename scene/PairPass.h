#pragma once

class BoltBatch;
struct SaverValues;
struct SceneWorld;

// One pass over every pair of the world's SceneObjects whose first member is a ball:
// particle push-out, contacts, bolts and pull, as `settings` (interact, gForce and the
// lightning's distance and detail) say. The bolts replace what `bolts` held; no GL is
// issued, the frame loop draws them once per pass.
void RunPairPass(SceneWorld& world, const SaverValues& settings, BoltBatch& bolts);

// How many in-range pairs' bolts each ball shows in a pass over `balls` balls: every pair
// still pulls, but the bolts stop growing with the square of a crowd.
int BoltPairsPerBall(int balls);
