#pragma once

#include <QAbstractNativeEventFilter>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The preview's host window, seen through the toolkit's own X connection (QWindow's
// foreign windows report no size and no destruction).
namespace x11host {

// Size of the window from the X server; nothing when no such window exists.
std::optional<QSize> WindowSize(uint32_t window);
// The window exists and can be drawn in (not InputOnly).
bool Drawable(uint32_t window);
// The name of the X display the toolkit talks to, as DISPLAY gives it; empty without one.
std::string DisplayName();

// Holds the X server for this client alone, so no other client can destroy a window
// between our check that it exists and our use of it.
class ServerGrab final {
public:
    ServerGrab();
    ~ServerGrab();
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;
};

// Calls onDestroyed when the X server reports the window destroyed.
class DestroyWatcher final : public QAbstractNativeEventFilter {
public:
    DestroyWatcher(uint32_t window, std::function<void()> onDestroyed);
    ~DestroyWatcher() override;
    // Asks the server for the window's structure events. False when the window is gone.
    bool Start();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    uint32_t window_;
    std::function<void()> onDestroyed_;
    bool fired_ = false;
};

}  // namespace x11host
