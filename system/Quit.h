#pragma once

#include <functional>

namespace sys {

// Ends the program through its normal exit path (so the display mode is restored).
// The application installs the handler; without one the request is only recorded.
void RequestQuit(int exitCode);
void SetQuitHandler(std::function<void(int)> handler);
// True once RequestQuit was called (for code that must stop drawing afterwards).
bool QuitRequested();
void ResetQuitRequest();

}  // namespace sys
