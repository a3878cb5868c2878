#pragma once

#include "system/Clock.h"

// A clock moved by hand; installs itself while alive.
class FakeClock : public sys::Clock {
public:
    explicit FakeClock(double startMs = 1000) : now(startMs) { sys::SetClock(this); }
    ~FakeClock() override { sys::SetClock(nullptr); }
    double Milliseconds() override { return now; }
    void Advance(double ms) { now += ms; }

    double now;
};
