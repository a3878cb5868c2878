#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/RunMode.h"
#include "system/DisplayModes.h"
#include "system/ProfileStore.h"

// The application object's decisions, free of any window system: run-mode dispatch,
// the full-screen display-mode switch and its undoing on every way out. The program's
// SaverApp supplies the windows and the event loop.
class SaverAppCore {
public:
    static constexpr int kPreviewFailedExit = 2;
    static constexpr int kHostFailedExit = 1;
    // The host's window exists but is input-only: there is nothing to draw in.
    static constexpr int kNothingToDrawInExit = 1;
    // The stored mode refused, or the full-screen window not made.
    static constexpr int kFullScreenFailedExit = 1;

    // What became of the window asked for inside a host's.
    enum class GuestWindow { Created, Failed, HostInputOnly };

    SaverAppCore(sys::ProfileStore& store, sys::DisplayModes* modes);
    virtual ~SaverAppCore();
    SaverAppCore(const SaverAppCore&) = delete;
    SaverAppCore& operator=(const SaverAppCore&) = delete;

    // InitInstance, the event loop when it asks for one, then ExitInstance. Returns the
    // process exit code. Installs the quit handler for its duration.
    int Run(int argc, const char* const* argv);

    // True: run the event loop. False: exit at once with exitCode.
    bool InitInstance(int argc, const char* const* argv);
    // Restores the display mode if it was changed; returns the exit code.
    int ExitInstance(int loopResult);
    // Switches the display to the stored full-screen mode and sets displayModeChanged;
    // with no mode stored the mode in use stays. False after the refusal message was
    // shown.
    bool SetFullScreenMode();

    // Runs inside a host's window (0: the root window) instead of what the first argument
    // selects.
    void RequestHostMode(uint32_t window) {
        hostRequested_ = true;
        hostWindow_ = window;
    }

    RunMode mode = RunMode::None;
    bool displayModeChanged = false;
    int exitCode = 0;

protected:
    virtual void RunConfiguration() = 0;
    // False when another full-screen saver of this user runs on this display; the claim
    // holds until the process ends.
    virtual bool ClaimFullScreen() = 0;
    // Creates the preview window inside the host window. Failed when the host does not
    // exist or the window could not be made; every failure has been reported.
    virtual GuestWindow CreatePreviewWindow(uint32_t hostWindow) = 0;
    // The preview's host window as the second argument names it; X11 window ids unless
    // the platform's handles look different.
    virtual std::optional<uint32_t> ParsePreviewHost(std::string_view text) const {
        return ParseWindowId(text);
    }
    // Reads the screen size (after the switch), hides the cursor and creates the
    // top-most window. False when it could not be created (its own message shown).
    virtual bool CreateFullScreenWindow() = 0;
    // Creates our own window inside the host's (0: the root window), following its size.
    // Failed when the host window does not exist or ours could not be made; the reason
    // went to stderr, never to a message box.
    virtual GuestWindow CreateHostWindow(uint32_t hostWindow) = 0;
    // False where the window system owns the outputs' modes (a Wayland compositor): the
    // stored mode is left alone there and every output is covered at its own size.
    virtual bool ModesSwitchable() const { return true; }
    // Runs the event loop until QuitEventLoop; returns its exit code.
    virtual int ExecEventLoop() = 0;
    virtual void QuitEventLoop(int code) = 0;

    sys::ProfileStore& store_;
    sys::DisplayModes* modes_;

private:
    // True when the guest window is up; otherwise sets the exit code its failure calls for.
    bool GuestStarted(GuestWindow result, int failedExit);

    bool hostRequested_ = false;
    uint32_t hostWindow_ = 0;
    bool quitBeforeLoop_ = false;
    bool inLoop_ = false;
    int quitCode_ = 0;
};
