#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

#include "platform/posix/ExitDeadline.h"

namespace {

struct Ending {
    bool exited = false;
    int code = -1;
    double seconds = 0;
};

// Runs `child` in a process of its own and reports how and when that process ended,
// killing it after `limit` seconds.
template <typename Child>
Ending RunChild(Child child, double limit = 3) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(99);
    }
    Ending ending;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        ending.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == pid) break;
        if (ending.seconds > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return ending;
        }
        usleep(10000);
    }
    ending.exited = WIFEXITED(status);
    ending.code = ending.exited ? WEXITSTATUS(status) : -1;
    return ending;
}

// A main thread stuck for good, as in a swap that is never answered; signals ignored.
[[noreturn]] void StuckForever() {
    signal(SIGTERM, SIG_IGN);
    for (;;) pause();
}

}  // namespace

TEST(ExitDeadline, EndsAStuckProcessWithTheArmedCodeOnlyOnceArmed) {
    // Armed: gone with its code soon after the deadline.
    const Ending armed = RunChild([] {
        ASSERT_TRUE(ExitDeadline::Start(200));
        ExitDeadline::Arm(3);
        ExitDeadline::Arm(5);  // the first code holds
        StuckForever();
    });
    EXPECT_TRUE(armed.exited);
    EXPECT_EQ(armed.code, 3);
    EXPECT_GE(armed.seconds, 0.15);
    EXPECT_LT(armed.seconds, 2.0);

    // Started but never armed: the process is left alone.
    const Ending unarmed = RunChild(
        [] {
            ASSERT_TRUE(ExitDeadline::Start(100));
            StuckForever();
        },
        1.0);
    EXPECT_FALSE(unarmed.exited) << "ended with " << unarmed.code;
}

TEST(ExitDeadline, ArmedFromASignalHandler) {
    const Ending ending = RunChild([] {
        ASSERT_TRUE(ExitDeadline::Start(100));
        struct sigaction action {};
        action.sa_handler = [](int) { ExitDeadline::Arm(0); };
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, nullptr);
        raise(SIGUSR1);
        for (;;) pause();
    });
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.code, 0);
}
