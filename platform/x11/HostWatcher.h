#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

// A screen-saver host's window seen through the toolkit's own X connection: its size,
// whether it is shown, and its end. Qt's foreign windows report none of these.
class HostWatcher final : public QAbstractNativeEventFilter {
public:
    struct Callbacks {
        std::function<void()> destroyed;              // the host window, or ours, is gone
        std::function<void(int, int)> resized;        // device pixels
        std::function<void(bool)> visibilityChanged;  // false: nothing of ours can be seen
    };

    HostWatcher(uint32_t host, Callbacks callbacks);
    ~HostWatcher() override;

    // Asks the server for the host's structure events (added to what this connection
    // already selected). False when the host window does not exist.
    bool Start();
    // Also watches our own window inside the host: its visibility, and errors about it.
    void WatchOwnWindow(uint32_t own);
    bool Visible() const { return hostMapped_ && !ownObscured_; }

    // Watches for the end of the host window from a thread and a connection of its own,
    // so it is noticed while the main thread is busy (the scene's start-up can take
    // seconds). `onGone` runs on that thread. Nothing is watched when the window does not
    // exist now: the main thread reports that.
    static void WatchFromThread(uint32_t host, void (*onGone)());

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void UpdateVisibility();

    uint32_t host_;
    uint32_t own_ = 0;
    Callbacks callbacks_;
    bool hostMapped_ = true;
    bool ownObscured_ = false;
    bool lastVisible_ = true;
    bool gone_ = false;
};
