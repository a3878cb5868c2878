#pragma once

#include <memory>

#include "app/SaverAppCore.h"

class SaverWnd;
class ScreenCovers;
class OutputScales;
class HostWatcher;
class SingleSaverLock;
namespace x11host {
class DestroyWatcher;
}

// The application object: the run modes on Qt and X11. The decisions live in
// SaverAppCore; this class makes the windows and runs the event loop.
class SaverApp final : public SaverAppCore {
public:
    SaverApp(sys::ProfileStore& store, sys::DisplayModes* modes);
    ~SaverApp() override;

    SaverWnd* saverWnd = nullptr;
    // Called from another thread when the host's window is destroyed; must be safe to
    // run there (the program's signal path).
    void (*hostGoneFromThread)() = nullptr;

protected:
    // The configuration dialog; saves the settings when the user confirms.
    void RunConfiguration() override;
    bool ClaimFullScreen() override;
    GuestWindow CreatePreviewWindow(uint32_t hostWindow) override;
    bool CreateFullScreenWindow() override;
    GuestWindow CreateHostWindow(uint32_t hostWindow) override;
    bool ModesSwitchable() const override;
    int ExecEventLoop() override;
    void QuitEventLoop(int code) override;

private:
    std::unique_ptr<x11host::DestroyWatcher> hostWatcher_;
    std::unique_ptr<HostWatcher> guestWatcher_;
    std::unique_ptr<SingleSaverLock> saverLock_;
    std::unique_ptr<ScreenCovers> covers_;
    std::unique_ptr<OutputScales> scales_;
};
