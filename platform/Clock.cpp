/*
 * Routes time queries through a replaceable clock, a monotonic one by default, so its values only
 * suit measuring intervals.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {
namespace {

class SteadyClock final : public Clock {
public:
    double Milliseconds() override {
        using namespace std::chrono;
        return static_cast<double>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

SteadyClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& GetClock() { return *current; }
// Null restores the default. The pointer is not owned, so the clock must outlive its use.
void SetClock(Clock* clock) { current = clock ? clock : &systemClock; }

}  // namespace platform

double TimeGetTime() { return platform::GetClock().Milliseconds(); }
