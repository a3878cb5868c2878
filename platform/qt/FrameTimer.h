#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class QSocketNotifier;
class QTimer;

// Wakes the event loop at a time on the steady clock, to the nanosecond, so a paced
// frame starts on its deadline while input goes on being handled. A timer descriptor
// the loop watches: arming it again allocates nothing, unlike a Qt timer, which
// registers anew each time it starts (that one stands in where there is no descriptor).
class FrameTimer final : public QObject {
public:
    explicit FrameTimer(std::function<void()> fired);
    ~FrameTimer() override;

    // `steadyNs`: nanoseconds of std::chrono::steady_clock. Replaces an earlier wake-up.
    void WakeAt(int64_t steadyNs);
    void Cancel();

    static int64_t Now();

private:
    void Fire();

    std::function<void()> fired_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* fallback_ = nullptr;
};
