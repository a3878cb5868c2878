#pragma once

#include <sys/types.h>

#include <functional>

// A small process that puts the display mode back when the saver dies without doing so
// itself (SIGKILL, a crash, an abort). It is our own program started with kSwitch: it
// remembers the mode in use, then waits on a socket whose other end only the saver
// holds. A "done" byte means the saver restored the mode; the end of the stream without
// it means the saver is gone, and the watchdog restores the mode it remembered.
class ModeWatchdog {
public:
    static constexpr const char* kSwitch = "--mode-watchdog";
    static constexpr int kNotOurChannelExit = 2;

    ModeWatchdog() = default;
    ~ModeWatchdog();
    ModeWatchdog(const ModeWatchdog&) = delete;
    ModeWatchdog& operator=(const ModeWatchdog&) = delete;

    // Starts `program kSwitch` and waits until it has remembered the mode in use. False
    // when it could not be started; the saver then goes on without one.
    bool Start(const char* program);
    // Tells a started watchdog that the mode is back and lets it end.
    void Release();
    bool Running() const { return socket_ >= 0; }

    // The watchdog process itself: `remember` takes the mode in use, `restore` puts it
    // back when the saver is gone without saying it did. Refuses with kNotOurChannelExit,
    // touching nothing, when the saver's socket is not where it should be.
    static int Run(const std::function<bool()>& remember, const std::function<void()>& restore);

private:
    // Descriptor 3 is a connected Unix stream socket, as Start hands it over.
    static bool ChannelIsOurs();

    int socket_ = -1;
    pid_t pid_ = -1;
};
