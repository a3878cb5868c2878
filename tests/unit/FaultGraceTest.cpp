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

#ifdef _WIN32
// Windows ends a process on an unhandled fault with the exception's code, and the C
// runtime's abort with 3.
const auto kCrashedOnFault = testing::ExitedWithCode(static_cast<int>(0xC0000005u));
const auto kAborted = testing::ExitedWithCode(3);
bool EndedAbnormally(int status) { return status != 0; }
#else
const auto kCrashedOnFault = testing::KilledBySignal(SIGSEGV);
const auto kAborted = testing::KilledBySignal(SIGABRT);
bool EndedAbnormally(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }
#endif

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
            kCrashedOnFault, "");
    }
    EXPECT_EXIT(
        {
            sys::ArmFaultGrace(50);
            std::abort();
        },
        kAborted, "");
}
