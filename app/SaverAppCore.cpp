#include "app/SaverAppCore.h"

#include <cstdio>

#include "settings/Settings.h"
#include "system/Alerts.h"
#include "system/Quit.h"

using sys::AlertIcon;

SaverAppCore::SaverAppCore(sys::ProfileStore& store, sys::DisplayModes* modes)
    : store_(store), modes_(modes) {}

SaverAppCore::~SaverAppCore() = default;

int SaverAppCore::Run(int argc, const char* const* argv) {
    quitBeforeLoop_ = false;
    sys::ResetQuitRequest();
    sys::SetQuitHandler([this](int code) {
        quitCode_ = code;
        if (!inLoop_) quitBeforeLoop_ = true;
        // Also ends a modal loop (a message box, the dialog) that runs before the main one.
        QuitEventLoop(code);
    });
    int loopResult = exitCode;
    if (InitInstance(argc, argv)) {
        // A failed buffer swap or a signal during start-up asks to quit before the loop
        // runs; the loop would never hear it.
        if (quitBeforeLoop_) {
            loopResult = quitCode_;
        } else {
            inLoop_ = true;
            loopResult = ExecEventLoop();
            inLoop_ = false;
        }
    } else {
        loopResult = exitCode;
    }
    const int result = ExitInstance(loopResult);
    sys::SetQuitHandler(nullptr);
    return result;
}

bool SaverAppCore::InitInstance(int argc, const char* const* argv) {
    displayModeChanged = false;
    exitCode = 0;
    mode = hostRequested_ ? RunMode::Host : ChooseRunMode(argc, argv);
    switch (mode) {
        case RunMode::Configuration:
            RunConfiguration();
            return false;  // the dialog is gone; the loop would end at once
        case RunMode::Preview: {
            if (argc < 3) {
                std::fprintf(stderr, "quorvane: preview needs the host window id: %s /p <id>\n",
                             argv[0]);
                exitCode = kPreviewFailedExit;
                return false;
            }
            const auto host = ParsePreviewHost(argv[2]);
            if (!host) {
                std::fprintf(stderr,
                             "quorvane: \"%s\" is not a window id (decimal, or hexadecimal with "
                             "0x)\n",
                             argv[2]);
                exitCode = kPreviewFailedExit;
                return false;
            }
            const GuestWindow preview = CreatePreviewWindow(*host);
            return GuestStarted(preview, kPreviewFailedExit);
        }
        case RunMode::FullScreen:
            // One saver at a time: the second ends at once, showing and changing nothing.
            if (!ClaimFullScreen()) return false;
            if (!SetFullScreenMode()) {
                exitCode = kFullScreenFailedExit;
                return false;
            }
            if (!CreateFullScreenWindow()) {
                std::fprintf(stderr, "quorvane: the full-screen window could not be created\n");
                sys::GetAlerts().Show("Can't initalise Window ..", "Error", AlertIcon::Error);
                exitCode = kFullScreenFailedExit;
                return false;
            }
            return true;
        case RunMode::Host: {
            const GuestWindow guest = CreateHostWindow(hostWindow_);
            // A host that ends us while we start has nothing to hear about.
            return GuestStarted(guest, sys::QuitRequested() ? 0 : kHostFailedExit);
        }
        case RunMode::None:
            break;
    }
    return false;
}

bool SaverAppCore::GuestStarted(GuestWindow result, int failedExit) {
    switch (result) {
        case GuestWindow::Created:
            return true;
        case GuestWindow::HostInputOnly:
            exitCode = kNothingToDrawInExit;
            return false;
        case GuestWindow::Failed:
            break;
    }
    exitCode = failedExit;
    return false;
}

int SaverAppCore::ExitInstance(int loopResult) {
    if (displayModeChanged && modes_) modes_->Restore();
    displayModeChanged = false;
    return loopResult;
}

bool SaverAppCore::SetFullScreenMode() {
    if (!ModesSwitchable()) return true;
    const auto request = Settings::ReadFullScreenMode(store_);
    // Nothing chosen yet: a first run must not change the user's screen.
    if (!request) return true;
    if (!modes_ || !modes_->Change(*request)) {
        std::fprintf(stderr,
                     "quorvane: the display cannot switch to the stored full-screen mode %dx%d; "
                     "choose another in the configuration\n",
                     request->pelsWidth, request->pelsHeight);
        sys::GetAlerts().Show(
            "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Please run "
            "config. ",
            "Quorvane error ..", AlertIcon::Error);
        return false;
    }
    displayModeChanged = true;
    return true;
}
