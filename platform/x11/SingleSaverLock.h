#pragma once

#include <string>

// One full-screen saver per user and X display at a time, as Windows runs them. The
// claim is an flock on a file in the user's runtime directory (else the config
// directory): the kernel lets go when the holder ends, however it ends, so a saver that
// crashed never blocks the next.
class SingleSaverLock final {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    SingleSaverLock() = default;
    // Lets go, for a process that goes on (tests); the end of the process does the same.
    ~SingleSaverLock();
    SingleSaverLock(const SingleSaverLock&) = delete;
    SingleSaverLock& operator=(const SingleSaverLock&) = delete;

    // Claims the display named `displayName` (as DISPLAY gives it; the screen number
    // does not count) for this process. Unavailable when there is nowhere to keep the
    // lock; the reason went to stderr.
    Result Take(const std::string& displayName);

private:
    int fd_ = -1;
};
