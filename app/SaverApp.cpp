/*
 * Creates the saver's window for the preview and full-screen modes and leaves the event loop to
 * Qt. Both paths build a SaverWnd on the shared store, fill in its client size and mode name, and
 * then call Create, whose result goes back to the caller. A preview lives in another program's
 * window, so a watcher on that window asks the run to end when it is destroyed.
 */
#include "app/SaverApp.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "app/SaverWnd.h"
#include "platform/Quit.h"
#include "platform/x11/X11Host.h"

SaverApp::SaverApp(platform::ProfileStore& store, platform::DisplayModes* modes)
    : SaverAppCore(store, modes) {}

// The window is not deleted: the process ends right after it is gone.
SaverApp::~SaverApp() = default;

bool SaverApp::CreatePreviewWindow(uint32_t hostWindow) {
    const auto size = x11host::WindowSize(hostWindow);
    hostWatcher_ =
        std::make_unique<x11host::DestroyWatcher>(hostWindow, [] { platform::RequestQuit(0); });
    // The watcher is started only when the size could be read; on either failure it is released
    // before the refusal.
    if (!size || !hostWatcher_->Start()) {
        std::fprintf(stderr, "quorvane: there is no window 0x%x (%u) to preview in\n", hostWindow,
                     hostWindow);
        hostWatcher_.reset();
        return false;
    }
    QWindow* host = QWindow::fromWinId(hostWindow);
    saverWnd = new SaverWnd(store_);
    saverWnd->clientWidth = size->width();
    saverWnd->clientHeight = size->height();
    saverWnd->modeName = "Preview";
    return saverWnd->Create(QRect(0, 0, size->width(), size->height()), host);
}

bool SaverApp::CreateFullScreenWindow() {
    saverWnd = new SaverWnd(store_);
    // Read after the switch, so it is the size of the new mode; Qt hears of the change
    // only later.
    QRect rect = QGuiApplication::primaryScreen()->geometry();
    // Only the size is replaced: the position stays Qt's, and so does the size when no mode can be
    // read.
    if (modes_) {
        if (const auto mode = modes_->Enumerate(platform::DisplayModes::kCurrentSettings))
            rect.setSize(QSize(mode->pelsWidth, mode->pelsHeight));
    }
    saverWnd->clientWidth = rect.width();
    saverWnd->clientHeight = rect.height();
    saverWnd->modeName = "Saver";
    return saverWnd->Create(rect, nullptr);
}

int SaverApp::ExecEventLoop() { return QGuiApplication::exec(); }

void SaverApp::QuitEventLoop(int code) { QCoreApplication::exit(code); }
