#pragma once

#include <functional>

namespace sys {

// Ends the program through its normal exit path (so the display mode is restored).
// The application installs the handler; without one the request is only recorded.
void RequestQuit(int exitCode);
void SetQuitHandler(std::function<void(int)> handler);
// True once RequestQuit was called (for code that must stop drawing afterwards).
bool QuitRequested();
// Also forgets StopDrawing.
void ResetQuitRequest();

// From any thread: the run is ending, so drawing stops at its next check and a frame in
// progress is left unfinished and unshown. The quit itself still comes through
// RequestQuit on the main thread.
void StopDrawing();
// On the drawing thread; also runs the input poll when one is installed.
bool DrawingStopped();

// A platform whose input reaches the program only through the drawing thread's own
// message queue looks at it from here while a long frame or the scene's start-up keeps
// that thread away from its loop: DrawingStopped calls `poll` at most every `intervalMs`.
// Null removes it.
void SetInputPoll(void (*poll)(), double intervalMs);

}  // namespace sys
