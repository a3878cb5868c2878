#pragma once

#include <memory>

#include "app/SaverAppCore.h"

class SaverWnd;
namespace x11host {
class DestroyWatcher;
}

// The application object: the run modes on Qt and X11. The decisions live in
// SaverAppCore; this class makes the windows and runs the event loop.
class SaverApp final : public SaverAppCore {
public:
    SaverApp(platform::ProfileStore& store, platform::DisplayModes* modes);
    ~SaverApp() override;

    SaverWnd* saverWnd = nullptr;

protected:
    // The configuration dialog; saves the settings when the user confirms.
    void RunConfiguration() override;
    bool CreatePreviewWindow(uint32_t hostWindow) override;
    bool CreateFullScreenWindow() override;
    int ExecEventLoop() override;
    void QuitEventLoop(int code) override;

private:
    std::unique_ptr<x11host::DestroyWatcher> hostWatcher_;
};
