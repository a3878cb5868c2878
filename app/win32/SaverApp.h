#pragma once

#include <windows.h>

#include <memory>

#include "app/SaverAppCore.h"
#include "app/win32/SaverWnd.h"

// The application object on Win32: the windows and the message loop. The decisions live
// in SaverAppCore.
class SaverApp final : public SaverAppCore {
public:
    SaverApp(sys::ProfileStore& store, sys::DisplayModes* modes);
    ~SaverApp() override;

    std::unique_ptr<SaverWnd> saverWnd;
    // The window a configuration run belongs to ("/c:1234"); null for none.
    HWND configurationOwner = nullptr;

protected:
    void RunConfiguration() override;
    // One full-screen saver per session: a named mutex, released by Windows when its
    // holder ends however it ends.
    bool ClaimFullScreen() override;
    GuestWindow CreatePreviewWindow(uint32_t hostWindow) override;
    std::optional<uint32_t> ParsePreviewHost(std::string_view text) const override {
        return ParseWindowHandle(text);
    }
    bool CreateFullScreenWindow() override;
    GuestWindow CreateHostWindow(uint32_t hostWindow) override;
    // Draws a frame whenever no message waits, so input is handled between frames.
    int ExecEventLoop() override;
    void QuitEventLoop(int code) override;

private:
    HANDLE fullScreenClaim_ = nullptr;
};

// The HWND of a handle as hosts print it: 32 significant bits, sign-extended.
HWND WindowFromHandleNumber(uint32_t number);
