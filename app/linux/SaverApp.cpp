#include "app/linux/SaverApp.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "app/linux/OutputScales.h"
#include "app/linux/SaverWnd.h"
#include "app/linux/ScreenCovers.h"
#include "platform/qt/WindowSystem.h"
#include "platform/x11/DestroyWatcher.h"
#include "platform/x11/HostWatcher.h"
#include "platform/x11/SingleSaverLock.h"
#include "platform/x11/X11Host.h"
#include "settings/Settings.h"
#include "system/FaultGrace.h"
#include "system/Quit.h"

// clang-format off
// Xlib's macros break Qt headers included after it.
#include <X11/Xlib.h>
// clang-format on

namespace {

SaverAppCore::GuestWindow ReportInputOnly(uint32_t window) {
    std::fprintf(stderr,
                 "quorvane: window 0x%x (%u) is an input-only window; there is nothing to draw "
                 "in\n",
                 window, window);
    return SaverAppCore::GuestWindow::HostInputOnly;
}

}  // namespace

SaverApp::SaverApp(sys::ProfileStore& store, sys::DisplayModes* modes)
    : SaverAppCore(store, modes) {}

// The window is not deleted: the process ends right after it is gone.
SaverApp::~SaverApp() = default;

bool SaverApp::ModesSwitchable() const { return !qtsession::OnWayland(); }

bool SaverApp::ClaimFullScreen() {
    std::string name = x11host::DisplayName();
    if (qtsession::OnWayland() && std::getenv("WAYLAND_DISPLAY"))
        name = std::getenv("WAYLAND_DISPLAY");
    else if (name.empty() && std::getenv("DISPLAY"))
        name = std::getenv("DISPLAY");
    saverLock_ = std::make_unique<SingleSaverLock>();
    // Without a place for the lock the saver runs as if it were alone.
    return saverLock_->Take(name) != SingleSaverLock::Result::HeldElsewhere;
}

SaverAppCore::GuestWindow SaverApp::CreatePreviewWindow(uint32_t hostWindow) {
    const auto size = x11host::WindowSize(hostWindow);
    hostWatcher_ =
        std::make_unique<x11host::DestroyWatcher>(hostWindow, [] { sys::RequestQuit(0); });
    if (!size || !hostWatcher_->Start()) {
        std::fprintf(stderr, "quorvane: there is no window 0x%x (%u) to preview in\n", hostWindow,
                     hostWindow);
        hostWatcher_.reset();
        return GuestWindow::Failed;
    }
    // The scene's start-up keeps the event loop busy for seconds, and the driver does not
    // survive drawing into a window its host has just destroyed: a preview has nothing to
    // save or restore, so the end of the host window ends the process at once.
    HostWatcher::WatchFromThread(hostWindow, [] { std::_Exit(0); });
    // The driver may fault on the vanished window a moment before the watcher hears of it.
    sys::ArmFaultGrace(500);
    // An input-only window has no pixels; a child that draws cannot live in it.
    if (!x11host::Drawable(hostWindow)) {
        if (!x11host::WindowSize(hostWindow)) {
            // Gone since we looked: as if destroyed during the run.
            sys::RequestQuit(0);
            return GuestWindow::Created;
        }
        hostWatcher_.reset();
        return ReportInputOnly(hostWindow);
    }
    QWindow* host = QWindow::fromWinId(hostWindow);
    saverWnd = new SaverWnd(store_);
    saverWnd->view.clientWidth = size->width();
    saverWnd->view.clientHeight = size->height();
    saverWnd->view.modeName = "Preview";
    return saverWnd->Create(QRect(0, 0, size->width(), size->height()), host) ? GuestWindow::Created
                                                                              : GuestWindow::Failed;
}

bool SaverApp::CreateFullScreenWindow() {
    saverWnd = new SaverWnd(store_);
    // Read after the switch, so it is the size of the new mode; Qt hears of the change
    // only later. In the screen's pixels, as the modes count them.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    QRect rect(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
               qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    const bool wayland = qtsession::OnWayland();
    if (modes_ && !wayland) {
        if (const auto mode = modes_->Enumerate(sys::DisplayModes::kCurrentSettings))
            rect.setSize(QSize(mode->pelsWidth, mode->pelsHeight));
    }
    saverWnd->view.clientWidth = rect.width();
    saverWnd->view.clientHeight = rect.height();
    saverWnd->view.modeName = "Saver";
    // The scene runs on the primary screen; every other one is covered black, already
    // while the scene starts.
    if (wayland) {
        covers_ = std::make_unique<ScreenCovers>(*saverWnd);
        scales_ = std::make_unique<OutputScales>();
        saverWnd->UseOutputScales(scales_.get());
    } else {
        covers_ = std::make_unique<ScreenCovers>(*saverWnd, rect);
        saverWnd->coverWindows = covers_->WindowIds();
    }
    if (!saverWnd->Create(rect, nullptr)) return false;
    // The other monitors' scenes start once the primary one's is whole: the monitors
    // stay black meanwhile.
    if (saverWnd->GetScene() && !sys::QuitRequested() &&
        Settings::LoadForSaver(store_, false).allMonitors)
        covers_->ShowScenes(store_);
    return true;
}

SaverAppCore::GuestWindow SaverApp::CreateHostWindow(uint32_t hostWindow) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        std::fprintf(stderr, "quorvane: --root needs an X11 display\n");
        return GuestWindow::Failed;
    }
    // Hacks without a window of their own draw on the root window; we draw in a window
    // of our own over it, left alone by the window manager.
    const bool root = hostWindow == 0;
    if (root) hostWindow = static_cast<uint32_t>(DefaultRootWindow(display));
    const auto size = x11host::WindowSize(hostWindow);
    guestWatcher_ = std::make_unique<HostWatcher>(
        hostWindow,
        HostWatcher::Callbacks{[] { sys::RequestQuit(0); },
                               [this](int width, int height) {
                                   if (saverWnd)
                                       saverWnd->SetDeviceGeometry(QRect(0, 0, width, height));
                               },
                               [this](bool visible) {
                                   if (saverWnd) saverWnd->SetVisible(visible);
                               }});
    if (!size || !guestWatcher_->Start()) {
        if (!sys::QuitRequested())
            std::fprintf(stderr, "quorvane: there is no window 0x%x (%u) to draw in\n", hostWindow,
                         hostWindow);
        guestWatcher_.reset();
        return GuestWindow::Failed;
    }
    if (!root && hostGoneFromThread) {
        HostWatcher::WatchFromThread(hostWindow, hostGoneFromThread);
        // The driver may fault on the vanished window a moment before the watcher hears
        // of it.
        sys::ArmFaultGrace(1000);
    }
    if (!root && !x11host::Drawable(hostWindow)) {
        guestWatcher_.reset();
        // Gone since we looked: the host has ended us.
        if (!x11host::WindowSize(hostWindow)) {
            sys::RequestQuit(0);
            return GuestWindow::Failed;
        }
        return ReportInputOnly(hostWindow);
    }
    saverWnd = new SaverWnd(store_);
    saverWnd->view.clientWidth = size->width();
    saverWnd->view.clientHeight = size->height();
    saverWnd->view.modeName = "Host";
    if (root)
        saverWnd->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus);
    QWindow* parent = root ? nullptr : QWindow::fromWinId(hostWindow);
    if (!saverWnd->Create(QRect(0, 0, size->width(), size->height()), parent))
        return GuestWindow::Failed;
    guestWatcher_->WatchOwnWindow(static_cast<uint32_t>(saverWnd->winId()));
    saverWnd->SetVisible(guestWatcher_->Visible());
    return GuestWindow::Created;
}

int SaverApp::ExecEventLoop() {
    const int code = QGuiApplication::exec();
    // However the loop ended (a signal, the host): the windows go before the toolkit's
    // connection, which a compositor takes as an error otherwise.
    if (saverWnd) saverWnd->DestroyWindow();
    covers_.reset();
    return code;
}

void SaverApp::QuitEventLoop(int code) { QCoreApplication::exit(code); }
