#pragma once

#include "platform/Clock.h"

// A clock moved by hand; installs itself while alive.
class FakeClock : public platform::Clock {
public:
    explicit FakeClock(double startMs = 1000) : now(startMs) { platform::SetClock(this); }
    ~FakeClock() override { platform::SetClock(nullptr); }
    double Milliseconds() override { return now; }
    void Advance(double ms) { now += ms; }

    double now;
};
