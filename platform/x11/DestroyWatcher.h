#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

namespace x11host {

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
