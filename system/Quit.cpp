/*
 * Keeps the quit request and the drawing stop as separate flags; only the latter is atomic, being
 * set from any thread.
 */
#include "system/Quit.h"

#include <atomic>
#include <utility>

#include "system/Clock.h"

namespace sys {
namespace {
std::function<void(int)> handler;
bool requested = false;
std::atomic<bool> drawingStopped{false};
void (*inputPoll)() = nullptr;
double pollInterval = 0;
double lastPoll = 0;
bool polling = false;
}  // namespace

void RequestQuit(int exitCode) {
    // Set before the handler runs, so code it calls already sees the request.
    requested = true;
    if (handler) handler(exitCode);
}
void SetQuitHandler(std::function<void(int)> h) { handler = std::move(h); }
bool QuitRequested() { return requested; }
void ResetQuitRequest() {
    requested = false;
    drawingStopped = false;
}
void StopDrawing() { drawingStopped.store(true, std::memory_order_relaxed); }
bool DrawingStopped() {
    if (inputPoll && !polling) {
        const double now = TimeGetTime();
        if (now - lastPoll >= pollInterval) {
            lastPoll = now;
            // A poll that itself reaches DrawingStopped skips this block instead of recursing.
            polling = true;
            inputPoll();
            polling = false;
        }
    }
    return drawingStopped.load(std::memory_order_relaxed);
}
void SetInputPoll(void (*poll)(), double intervalMs) {
    inputPoll = poll;
    pollInterval = intervalMs;
    // Counting starts at installation, so the first poll waits a full interval.
    lastPoll = poll ? TimeGetTime() : 0;
}

}  // namespace sys
