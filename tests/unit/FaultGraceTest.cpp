#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "system/FaultGrace.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void Fault() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Another thread ends the process quietly a little after the fault, as the host
// watcher does when the host window is destroyed.
void QuietExitSoon() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::_Exit(0);
    }).detach();
}

bool EndedAbnormally(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

}  // namespace

TEST(FaultGraceDeathTest, AFaultWaitsForTheQuietExitOfAnotherThread) {
    EXPECT_EXIT(
        {
            sys::ArmFaultGrace(2000);
            QuietExitSoon();
            Fault();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            sys::ArmFaultGrace(2000);
            QuietExitSoon();
            std::abort();
        },
        testing::ExitedWithCode(0), "");
}

TEST(FaultGraceDeathTest, AFaultNobodyExplainsStillCrashes) {
    if (kSanitized) {
        // The sanitizer's own handler reports the fault and exits with its code.
        EXPECT_EXIT(
            {
                sys::ArmFaultGrace(50);
                Fault();
            },
            EndedAbnormally, "");
    } else {
        EXPECT_EXIT(
            {
                sys::ArmFaultGrace(50);
                Fault();
            },
            testing::KilledBySignal(SIGSEGV), "");
    }
    EXPECT_EXIT(
        {
            sys::ArmFaultGrace(50);
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
}
