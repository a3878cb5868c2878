#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

// Hears the keyboard, the pointer's motion and the focus of the saver's windows (its own
// and the black covers of the other monitors) on an X connection
// and a thread of its own, so input counts while the main thread is busy with a frame
// that takes seconds. Any number of clients may take these events from one window; the
// button presses, which only one may, are left to the toolkit. Motion comes as XInput 2
// events: the toolkit takes it that way, and the server then passes no core motion on.
class InputWatcher final {
public:
    // Each runs on the watcher's thread.
    struct Callbacks {
        // latin: 'A'..'Z' as the key's Latin letter (whatever the layout), else 0;
        // system: with Alt held.
        std::function<void(char latin, bool system)> keyPressed;
        // Coordinates in the screen's pixels of `window`, the one the pointer is over; the
        // server's time in milliseconds.
        std::function<void(uint32_t window, double x, double y, double timeMs)> pointerMoved;
        // The focus left the saver's windows, not only one for another.
        std::function<void()> focusLost;
    };

    // `companions`: the saver's other windows, whose input counts as the window's.
    InputWatcher(uint32_t window, Callbacks callbacks, std::vector<uint32_t> companions = {});
    // Stops the thread.
    ~InputWatcher();
    InputWatcher(const InputWatcher&) = delete;
    InputWatcher& operator=(const InputWatcher&) = delete;

    // Opens the connection to `displayName` (empty: $DISPLAY), asks for the window's
    // events and starts the thread. False when there is no connection or no window.
    bool Start(const std::string& displayName);
    // Returns once the thread has ended; no callback runs after it.
    void Stop();
    // A window of the saver made after the start (a monitor's own scene): its input counts
    // from now on. Any thread.
    void Watch(uint32_t companion);

private:
    void Run();
    void Handle(void* event);
    bool Ours(unsigned long window) const;
    void Select(uint32_t window);
    // Takes the windows Watch handed over; false when the thread must end.
    bool TakeWake();

    uint32_t window_;
    std::vector<uint32_t> companions_;
    Callbacks callbacks_;
    Display* display_ = nullptr;
    int xinputOpcode_ = -1;
    bool xinput2_ = false;
    std::mutex newMutex_;
    std::vector<uint32_t> newCompanions_;
    int wakePipe_[2] = {-1, -1};
    // When the focus went and has not come back: a focus that leaves for a moment (a
    // passing grab) is not a loss. The server's time in milliseconds.
    double focusLostAt_ = -1;
    uint32_t lastTime_ = 0;
    double timeBase_ = 0;
    std::thread thread_;
};
