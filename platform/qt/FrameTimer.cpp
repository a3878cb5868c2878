/*
 * Turns a deadline on the steady clock into a callback run from the Qt event loop. WakeAt arms a
 * timer descriptor watched by a notifier or, if the constructor could not create one, a
 * single-shot QTimer; both end in Fire. After construction, a negative fd_ is what selects the
 * QTimer path.
 */
#include "platform/qt/FrameTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstring>

namespace {

constexpr int64_t kSecond = 1000000000;

}  // namespace

FrameTimer::FrameTimer(std::function<void()> fired) : fired_(std::move(fired)) {
    // The steady clock is CLOCK_MONOTONIC on Linux.
    static_assert(std::chrono::steady_clock::is_steady);
    fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            uint64_t expirations = 0;
            // Reading the count makes the descriptor unreadable again, otherwise the notifier
            // would keep firing. If the timer was cancelled or set anew meanwhile, the
            // non-blocking read fails and the stale wake-up is dropped.
            if (::read(fd_, &expirations, sizeof expirations) == sizeof expirations) Fire();
        });
    } else {
        fallback_ = new QTimer(this);
        fallback_->setSingleShot(true);
        fallback_->setTimerType(Qt::PreciseTimer);
        connect(fallback_, &QTimer::timeout, this, [this] { Fire(); });
    }
}

FrameTimer::~FrameTimer() {
    // The notifier must go before the descriptor it watches is closed.
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
}

int64_t FrameTimer::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameTimer::WakeAt(int64_t steadyNs) {
    if (fd_ < 0) {
        const int64_t wait = steadyNs - Now();
        // Rounds up to whole milliseconds so as not to wake early: 1200000 ns becomes 2 ms.
        fallback_->start(static_cast<int>(wait > 0 ? (wait + 999999) / 1000000 : 0));
        return;
    }
    itimerspec when;
    std::memset(&when, 0, sizeof when);
    // A time of zero would disarm the timer: the past is one nanosecond.
    if (steadyNs < 1) steadyNs = 1;
    // 2500000000 becomes 2 s and 500000000 ns; the interval stays zero, so it fires once.
    when.it_value.tv_sec = static_cast<time_t>(steadyNs / kSecond);
    when.it_value.tv_nsec = static_cast<long>(steadyNs % kSecond);
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void FrameTimer::Cancel() {
    if (fd_ < 0) {
        fallback_->stop();
        return;
    }
    itimerspec never;
    std::memset(&never, 0, sizeof never);
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &never, nullptr);
}

void FrameTimer::Fire() {
    if (fired_) fired_();
}
