#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

typedef struct _XDisplay Display;

// Hears the keyboard, the pointer's motion and the focus of one window on an X connection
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
        // Window coordinates in the screen's pixels; the server's time in milliseconds.
        std::function<void(double x, double y, double timeMs)> pointerMoved;
        std::function<void()> focusLost;
    };

    InputWatcher(uint32_t window, Callbacks callbacks);
    // Stops the thread.
    ~InputWatcher();
    InputWatcher(const InputWatcher&) = delete;
    InputWatcher& operator=(const InputWatcher&) = delete;

    // Opens the connection to `displayName` (empty: $DISPLAY), asks for the window's
    // events and starts the thread. False when there is no connection or no window.
    bool Start(const std::string& displayName);
    // Returns once the thread has ended; no callback runs after it.
    void Stop();

private:
    void Run();
    void Handle(void* event);

    uint32_t window_;
    Callbacks callbacks_;
    Display* display_ = nullptr;
    int xinputOpcode_ = -1;
    int wakePipe_[2] = {-1, -1};
    // When the focus went and has not come back: a focus that leaves for a moment (a
    // passing grab) is not a loss. The server's time in milliseconds.
    double focusLostAt_ = -1;
    uint32_t lastTime_ = 0;
    double timeBase_ = 0;
    std::thread thread_;
};
