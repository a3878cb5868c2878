/*
 * Forces the process to end a set time after Arm is called. Start launches a thread that blocks on
 * a pipe; Arm sends the exit code as one byte; the thread then sleeps and calls _exit, which skips
 * destructors and exit handlers.
 */
#include "platform/posix/ExitDeadline.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

int armPipe[2] = {-1, -1};
int deadlineMs = 0;
std::atomic<bool> armed{false};

void* WaitThenEnd(void*) {
    unsigned char code = 0;
    ssize_t got = 0;
    do {
        got = ::read(armPipe[0], &code, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1) return nullptr;
    // 2500 ms splits into 2 s and 500000000 ns.
    timespec wait{deadlineMs / 1000, static_cast<long>(deadlineMs % 1000) * 1000000L};
    // An interrupted sleep stores what is left in wait, so the loop resumes rather than restarts.
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    ::_exit(code);
}

}  // namespace

bool ExitDeadline::Start(int milliseconds) {
    if (armPipe[0] >= 0) return true;
    if (::pipe2(armPipe, O_CLOEXEC) != 0) return false;
    // Set before the thread exists, so it reads the final value.
    deadlineMs = milliseconds;
    // Signals go to the other threads: this one only waits.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    pthread_t thread;
    const bool started = pthread_create(&thread, nullptr, WaitThenEnd, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (!started) {
        ::close(armPipe[0]);
        ::close(armPipe[1]);
        armPipe[0] = armPipe[1] = -1;
        return false;
    }
    pthread_detach(thread);
    return true;
}

void ExitDeadline::Arm(int exitCode) {
    // Only the first call counts; later exit codes are dropped.
    if (armPipe[1] < 0 || armed.exchange(true)) return;
    const int saved = errno;
    const unsigned char code = static_cast<unsigned char>(exitCode);
    [[maybe_unused]] auto written = ::write(armPipe[1], &code, 1);
    errno = saved;
}
