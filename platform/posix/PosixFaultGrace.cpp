#include <signal.h>
#include <time.h>

#include <atomic>

#include "system/FaultGrace.h"

namespace sys {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction previous[3];
std::atomic<int> graceSteps{0};

void OnFault(int number, siginfo_t* info, void*) {
    // Only async-signal-safe calls from here on.
    const timespec step{0, 10'000'000};
    for (int i = graceSteps.load(); i > 0; --i) nanosleep(&step, nullptr);
    for (int k = 0; k < 3; ++k)
        if (kSignals[k] == number) sigaction(number, &previous[k], nullptr);
    // A real fault happens again on return and reaches the earlier handler with its
    // address; a sent one (abort) has to be sent again.
    if (info == nullptr || info->si_code <= 0) raise(number);
}

}  // namespace

void ArmFaultGrace(int milliseconds) {
    const bool armed = graceSteps.exchange(milliseconds > 0 ? (milliseconds + 9) / 10 : 0) > 0;
    if (armed) return;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int k = 0; k < 3; ++k) sigaction(kSignals[k], &action, &previous[k]);
}

}  // namespace sys
