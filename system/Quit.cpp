#include "system/Quit.h"

#include <atomic>
#include <utility>

namespace sys {
namespace {
std::function<void(int)> handler;
bool requested = false;
std::atomic<bool> drawingStopped{false};
}  // namespace

void RequestQuit(int exitCode) {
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
bool DrawingStopped() { return drawingStopped.load(std::memory_order_relaxed); }

}  // namespace sys
