#include "platform/x11/ModeWatchdog.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr char kReady = 'R';
constexpr char kDone = 'D';
// The watchdog's end of the socket in its own process.
constexpr int kWatchdogFd = 3;
constexpr int kReadyTimeoutMs = 5000;

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

}  // namespace

bool ModeWatchdog::ChannelIsOurs() {
    struct stat info {};
    if (::fstat(kWatchdogFd, &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(kWatchdogFd, SOL_SOCKET, SO_DOMAIN, &value, &length) != 0 || value != AF_UNIX)
        return false;
    length = sizeof value;
    if (::getsockopt(kWatchdogFd, SOL_SOCKET, SO_TYPE, &value, &length) != 0 ||
        value != SOCK_STREAM)
        return false;
    // A listening or unconnected socket has no saver at its other end.
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    return ::getpeername(kWatchdogFd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0;
}

ModeWatchdog::~ModeWatchdog() {
    // Without Release the socket closes here or at exit, and the watchdog restores.
    if (socket_ >= 0) ::close(socket_);
}

bool ModeWatchdog::Start(const char* program) {
    if (socket_ >= 0) return true;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto another number clears close-on-exec for the watchdog's end only.
    posix_spawn_file_actions_adddup2(&actions, ends[1], kWatchdogFd);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(kSwitch), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    char byte = 0;
    if (spawned != 0 || !WaitReadable(ends[0], kReadyTimeoutMs) || ::read(ends[0], &byte, 1) != 1 ||
        byte != kReady) {
        ::close(ends[0]);
        if (spawned == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return false;
    }
    socket_ = ends[0];
    pid_ = pid;
    return true;
}

void ModeWatchdog::Release() {
    if (socket_ < 0) return;
    ::send(socket_, &kDone, 1, MSG_NOSIGNAL);
    ::close(socket_);
    socket_ = -1;
    // It ends as soon as it reads the byte; reap it so no zombie stays behind.
    for (int i = 0; i < 100; ++i) {
        const pid_t r = ::waitpid(pid_, nullptr, WNOHANG);
        if (r == pid_ || (r < 0 && errno != EINTR)) break;
        ::usleep(10000);
    }
    pid_ = -1;
}

int ModeWatchdog::Run(const std::function<bool()>& remember, const std::function<void()>& restore) {
    // Started by hand, descriptor 3 is something else or nothing: the display connection
    // would take its number, and the watchdog would wait on it for ever, deaf to signals.
    if (!ChannelIsOurs()) {
        std::fprintf(stderr,
                     "quorvane: %s is started by the full-screen saver itself, with its socket "
                     "on descriptor %d; it does not run by hand\n",
                     kSwitch, kWatchdogFd);
        return kNotOurChannelExit;
    }
    // The saver's own exit path handles these; the watchdog must outlive it to see how
    // it ended. A signal to the saver's process group must not take it along either.
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP})
        ::signal(number, SIG_IGN);
    ::setsid();
    // Descriptors that were not close-on-exec in the saver (its X connection, say)
    // must not be kept open by us.
    for (int fd = kWatchdogFd + 1; fd < 1024; ++fd) ::close(fd);

    if (!remember()) return 1;
    if (::send(kWatchdogFd, &kReady, 1, MSG_NOSIGNAL) != 1) return 1;
    char byte = 0;
    for (;;) {
        const ssize_t r = ::read(kWatchdogFd, &byte, 1);
        if (r < 0 && errno == EINTR) continue;
        if (r == 1 && byte == kDone) return 0;
        if (r == 1) continue;
        break;
    }
    restore();
    return 0;
}
