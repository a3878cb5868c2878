/*
 * Serves millisecond readings through a replaceable pointer; TimeGetTime asks whichever clock is
 * installed at that moment.
 */
#include "system/Clock.h"

#include <chrono>

namespace sys {
namespace {

class SteadyClock final : public Clock {
public:
    double Milliseconds() override {
        using namespace std::chrono;
        // The cast drops fractions, so two close readings can be equal.
        return static_cast<double>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

SteadyClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& GetClock() { return *current; }
void SetClock(Clock* clock) { current = clock ? clock : &systemClock; }

}  // namespace sys

double TimeGetTime() { return sys::GetClock().Milliseconds(); }
