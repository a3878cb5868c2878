#include "app/linux/SaverWnd.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <cmath>

#include "app/linux/OutputScales.h"
#include "app/linux/ScanOutBlocker.h"
#include "platform/posix/ExitDeadline.h"
#include "platform/qt/FrameTimer.h"
#include "platform/qt/LaunchTrace.h"
#include "platform/qt/QtWindowSurface.h"
#include "platform/qt/WindowSystem.h"
#include "platform/x11/InputWatcher.h"
#include "platform/x11/LatinKey.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/X11Host.h"
#include "resources/ResourceIds.h"
#include "system/Alerts.h"
#include "system/Quit.h"
#include "system/Resources.h"

namespace {

// A 32-bit BGRA device-independent bitmap, bottom row first, as an image.
QImage ImageFromDib(const sys::BitmapResource* bitmap) {
    if (!bitmap || bitmap->bitsPerPixel != 32 || bitmap->width <= 0 || bitmap->height <= 0)
        return {};
    QImage image(bitmap->width, bitmap->height, QImage::Format_ARGB32);
    const int stride = bitmap->RowStride();
    for (int y = 0; y < bitmap->height; ++y) {
        const uint8_t* row =
            bitmap->Pixels() + static_cast<size_t>(bitmap->height - 1 - y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap->width; ++x, row += 4)
            out[x] = qRgba(row[2], row[1], row[0], row[3]);
    }
    return image;
}

// Qt places windows in device-independent pixels; callers give the screen's pixels.
// Rounded up so the window never falls short of what it must cover.
QRect LogicalRect(const QRect& device, qreal ratio) {
    auto up = [ratio](int px) { return static_cast<int>(std::ceil(px / ratio - 1e-6)); };
    return QRect(qRound(device.x() / ratio), qRound(device.y() / ratio), up(device.width()),
                 up(device.height()));
}

int SteeringKeyOfLetter(char latin) {
    return latin == 'P' ? input::kKeyP : latin == 'F' ? input::kKeyF : 0;
}

// P and F are the keys where a US keyboard has them, also under a layout without
// Latin letters: the virtual-key code of the key, not the character it types.
int SteeringKey(const QKeyEvent& e) {
    char latin = 0;
    if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        latin = static_cast<char>(e.key());
    else if (e.nativeScanCode() != 0)
        latin = x11keys::LatinLetterOfKey(e.nativeScanCode(), e.nativeVirtualKey());
    return SteeringKeyOfLetter(latin);
}

}  // namespace

SaverWnd::SaverWnd(sys::ProfileStore& store) : view(store) {
    const QImage icon = ImageFromDib(sys::GetResources().FindIcon(res::kIcon));
    if (!icon.isNull()) setIcon(QIcon(QPixmap::fromImage(icon)));
}

SaverWnd::SaverWnd(sys::ProfileStore& store, SaverWnd& leader) : SaverWnd(store) {
    leader_ = &leader;
}

void SaverWnd::AddCompanion(SaverWnd* companion) {
    companions_.push_back(companion);
    if (watcher_) watcher_->Watch(static_cast<uint32_t>(companion->winId()));
}

void SaverWnd::RemoveCompanion(SaverWnd* companion) { std::erase(companions_, companion); }

SaverWnd::~SaverWnd() {
    frameTimer_.reset();
    watcher_.reset();
    view.Destroy();
    surface_.reset();
}

bool SaverWnd::Create(const QRect& rect, QWindow* parent) {
    const bool fullScreen = FullScreen();
    setTitle(QStringLiteral("Quorvane 2.0"));
    if (fullScreen) {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // Another monitor's scene on X11 goes where that monitor is, whatever screens Qt
        // knows of, as the black covers do.
        // The keyboard stays with the saver's own window, which the watcher hears.
        if (leader_ && !qtsession::OnWayland())
            setFlags(flags() | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
        const QImage cursor = ImageFromDib(sys::GetResources().FindCursor(res::kCursor));
        setCursor(cursor.isNull() ? QCursor(Qt::BlankCursor)
                                  : QCursor(QPixmap::fromImage(cursor), 0, 0));
    }
    if (!TakesInput()) {
        // A guest in a host's window takes no input: pointer and keys go on to the host.
        setFlags(flags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    }
    if (parent) setParent(parent);
    setGeometry(LogicalRect(rect, devicePixelRatio()));
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(QtWindowSurface::FixedFormat());
    create();
    if (!handle()) {
        sys::GetAlerts().Show("Can't initalise Window ..", "CreateEx Error", sys::AlertIcon::Error);
        return false;
    }
    // On its own, a scene's window would be the one handed straight to its output.
    if (fullScreen && qtsession::OnWayland()) scanOutBlocker_ = new ScanOutBlocker(this);
    // A compositor puts a full-screen window on the output it was given; on X11 another
    // monitor's scene keeps the geometry it was given.
    surface_ =
        std::make_unique<QtWindowSurface>(this, fullScreen && (!leader_ || qtsession::OnWayland()));
    // Before the scene is built: its start-up at the largest settings takes seconds too.
    if (fullScreen && !leader_) WatchInput();
    if (parent) {
        auto grab = std::make_unique<x11host::ServerGrab>();
        // A host destroyed while we started takes our window with it (or it was never
        // made): the preview has nothing to draw in and ends quietly.
        if (!x11host::Drawable(static_cast<uint32_t>(winId()))) {
            grab.reset();
            sys::RequestQuit(0);
            return true;
        }
        surface_->HoldServerUntilBound(std::move(grab));
    }
    // The GL context's start runs events while the window maps: a close from the watcher
    // waits until the scene is whole.
    view.Build(surface_.get());
    if (sys::DrawingStopped()) {
        Close();
        return true;
    }
    if (sys::QuitRequested()) return true;
    if (!leader_) launch_trace::SceneBuilt();
    surface_->sceneBuilt = !leader_;
    surface_->HoldFrames(qtsession::OnWayland());
    // Nobody sees frames drawn while the monitors sleep.
    if (fullScreen && !qtsession::OnWayland()) powerCheck_.start(1000, this);
    // The first size notification follows creation.
    view.Started();
    FollowFramePeriod();
    ScheduleFrame();
    return true;
}

void SaverWnd::DestroyWindow() {
    if (destroyed_) return;
    destroyed_ = true;
    // From here the process is gone within the deadline, however the way out goes;
    // another monitor's scene goes alone.
    if (FullScreen() && !leader_) ExitDeadline::Arm(0);
    // No callback of its thread outlives the window.
    watcher_.reset();
    idleFrames_.stop();
    powerCheck_.stop();
    // This may run inside the timer's own callback (a message box's loop during a frame).
    if (frameTimer_) {
        frameTimer_->Cancel();
        frameTimer_.release()->deleteLater();
    }
    view.Destroy();
    destroy();
    // The main window is gone: the event loop ends.
    if (!leader_) sys::RequestQuit(0);
}

void SaverWnd::Close() { DestroyWindow(); }

void SaverWnd::WatchInput() {
    // A Wayland client hears of input only through its own windows.
    if (qtsession::OnWayland()) return;
    // The same rules as the window's own events; P and F are left to those, between
    // frames, as before.
    InputWatcher::Callbacks callbacks;
    callbacks.keyPressed = [this](char latin, bool system) {
        const input::KeyAction action =
            system ? input::OnSystemKey(true) : input::OnKeyDown(SteeringKeyOfLetter(latin), true);
        if (action == input::KeyAction::Close) EndFromWatcher();
    };
    callbacks.pointerMoved = [this](uint32_t window, double x, double y, double timeMs) {
        // Each window has coordinates of its own: travel counts from where it arrives.
        if (window != watchedWindow_) {
            if (watchedWindow_ != 0)
                watchedMouse_.MoveOrigin(static_cast<float>(x), static_cast<float>(y));
            watchedWindow_ = window;
        }
        if (watchedMouse_.OnMouseMove(static_cast<float>(x), static_cast<float>(y), timeMs, true))
            EndFromWatcher();
    };
    callbacks.focusLost = [this] {
        if (input::OnFocusLost(true) == input::KeyAction::Close) EndFromWatcher();
    };
    // The toolkit's own connection may not have told the server of the window yet; the
    // watcher's connection asks about it at once.
    if (!x11host::WindowSize(static_cast<uint32_t>(winId()))) return;
    watcher_ = std::make_unique<InputWatcher>(static_cast<uint32_t>(winId()), std::move(callbacks),
                                              coverWindows);
    // Without it the window's own events still end the saver, between frames.
    if (!watcher_->Start(x11host::DisplayName())) watcher_.reset();
}

void SaverWnd::EndFromWatcher() {
    if (ending_.exchange(true)) return;
    sys::StopDrawing();
    ExitDeadline::Arm(0);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!view.Building()) Close();
        },
        Qt::QueuedConnection);
}

void SaverWnd::ScheduleFrame() {
    if (framePending_ || destroyed_) return;
    framePending_ = true;
    if (view.FramePeriod() > 0 && frameTimer_) {
        idleFrames_.stop();
        // The loop handles input while it waits for the deadline.
        frameTimer_->WakeAt(view.NextFrameAt());
        return;
    }
    // The compositor says when it wants the next picture: none while it shows none of
    // ours (outputs off, another workspace), and never more than it can take.
    if (qtsession::OnWayland()) {
        requestUpdate();
        return;
    }
    // Input waiting in the loop goes first; without a budget nothing else paces the loop
    // but the buffer swap, where the driver syncs it to the display.
    if (!idleFrames_.isActive()) idleFrames_.start(0, this);
}

void SaverWnd::timerEvent(QTimerEvent* e) {
    if (e->timerId() == powerCheck_.timerId()) {
        SetVisible(x11host::MonitorsOn());
        return;
    }
    if (e->timerId() != idleFrames_.timerId()) {
        QWindow::timerEvent(e);
        return;
    }
    // Nothing asked for a frame since the last one (paused, hidden): rest until asked.
    if (!framePending_) {
        idleFrames_.stop();
        return;
    }
    RunFrame();
}

void SaverWnd::RunFrame() {
    framePending_ = false;
    // No frames, and so no CPU, until SetVisible, an expose or the end of a pause brings
    // them back; none before the scene is whole (Create asks for the first).
    if (destroyed_ || view.Building() || hidden_ || !isExposed()) return;
    // The compositor asks for a picture: the one drawn while it waited goes first.
    if (surface_ && surface_->Holding()) {
        view.MakeCurrent();
        surface_->PresentHeld();
    }
    if (!view.running) return;
    if (view.CanDraw() && !leader_) launch_trace::FrameStarted();
    view.Frame();
    FollowFramePeriod();
    ScheduleFrame();
}

void SaverWnd::FollowFramePeriod() {
    if (view.FramePeriod() > 0 && !frameTimer_)
        frameTimer_ = std::make_unique<FrameTimer>([this] {
            // On a compositor the deadline only allows a frame; its callback brings it.
            if (qtsession::OnWayland())
                requestUpdate();
            else
                RunFrame();
        });
}

void SaverWnd::SetVisible(bool visible) {
    if (hidden_ == !visible) return;
    hidden_ = !visible;
    if (visible) {
        view.ResumeAnimation();
        ScheduleFrame();
    }
}

bool SaverWnd::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::UpdateRequest:
            if (framePending_) RunFrame();
            return true;
        case QEvent::Close:
            // The window manager's close is swallowed in full screen.
            if (input::SwallowCloseRequest(FullScreen())) {
                e->ignore();
                return true;
            }
            DestroyWindow();
            return true;
        default:
            return QWindow::event(e);
    }
}

void SaverWnd::exposeEvent(QExposeEvent*) {
    if (!isExposed()) {
        wasUnexposed_ = true;
        return;
    }
    if (scanOutBlocker_ && !destroyed_) scanOutBlocker_->Paint();
    // Back from being unmapped: the time away is not animation time.
    if (wasUnexposed_) view.ResumeAnimation();
    wasUnexposed_ = false;
    // A compositor that stopped asking for pictures (its outputs off) shows the window
    // again with this, and Qt keeps the update it still owes until a picture follows.
    if (framePending_ && qtsession::OnWayland()) {
        RunFrame();
        return;
    }
    ScheduleFrame();
}

void SaverWnd::SetDeviceGeometry(const QRect& rect) {
    setGeometry(LogicalRect(rect, devicePixelRatio()));
}

void SaverWnd::resizeEvent(QResizeEvent*) {
    if (!surface_) return;
    const QSize size = surface_->DeviceSize();
    view.Resize(size.width(), size.height());
    FollowFramePeriod();
}

void SaverWnd::keyPressEvent(QKeyEvent* e) { InputTarget().KeyPressed(*e); }

void SaverWnd::mouseMoveEvent(QMouseEvent* e) { InputTarget().MouseMoved(*this, *e); }

void SaverWnd::focusOutEvent(QFocusEvent*) { InputTarget().FocusLost(); }

void SaverWnd::KeyPressed(const QKeyEvent& e) {
    if (!TakesInput()) return;
    const int key = e.key();
    const bool system = (e.modifiers() & Qt::AltModifier) || key == Qt::Key_Alt ||
                        key == Qt::Key_AltGr || key == Qt::Key_F10;
    const int steering = SteeringKey(e);
    const bool close = system ? view.SystemKey() : view.KeyDown(steering);
    // Every monitor's scene pauses and steers together.
    if (!close && !system && steering != 0)
        for (SaverWnd* companion : companions_) {
            companion->view.KeyDown(steering);
            companion->AfterInput(false);
        }
    AfterInput(close);
}

void SaverWnd::MouseMoved(const QWindow& window, const QMouseEvent& e) {
    // The 500 pixels are the screen's, whatever scale factor Qt applies.
    const QPointF p = e.position() * (outputScales_ ? outputScales_->PixelsPerUnit(window.screen())
                                                    : window.devicePixelRatio());
    // Between outputs the distance is unknown: the view counts from where it arrives.
    if (view.MouseMoved(&window, static_cast<float>(p.x()), static_cast<float>(p.y()))) Close();
}

void SaverWnd::FocusLost() {
    // The focus went to another window of the saver: still ours.
    if (QGuiApplication::focusWindow()) return;
    AfterInput(view.FocusLost());
}

void SaverWnd::AfterInput(bool close) {
    if (close) {
        Close();
        return;
    }
    if (view.running)
        ScheduleFrame();
    else if (surface_ && surface_->Holding()) {
        view.MakeCurrent();
        surface_->PresentHeld();  // paused: the last picture drawn stays on screen
    }
}
