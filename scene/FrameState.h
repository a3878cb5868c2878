#pragma once

// What a scene remembers of the frames it has drawn: its animation clock and the rates
// the statistics line shows.
struct FrameState {
    bool started = false;
    double firstFrameTime = 0;  // ms
    double animationTime = 0;   // s
    double lowestRate = 10000;
    double highestRate = 0;
    double frameCount = 0;
    double rateSum = 0;
    double lastRate = 0;  // rate of the latest frame
};
