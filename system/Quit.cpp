#include "system/Quit.h"

#include <utility>

namespace sys {
namespace {
std::function<void(int)> handler;
bool requested = false;
}  // namespace

void RequestQuit(int exitCode) {
    requested = true;
    if (handler) handler(exitCode);
}
void SetQuitHandler(std::function<void(int)> h) { handler = std::move(h); }
bool QuitRequested() { return requested; }
void ResetQuitRequest() { requested = false; }

}  // namespace sys
