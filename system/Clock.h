#pragma once

namespace sys {

// Millisecond clock standing in for the multimedia timer. Injectable so tests can
// drive time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never decreasing.
    virtual double Milliseconds() = 0;
};

// The clock in use: the monotonic system clock unless a test installed another.
Clock& GetClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

}  // namespace sys

// The saver's millisecond clock reading.
double TimeGetTime();
