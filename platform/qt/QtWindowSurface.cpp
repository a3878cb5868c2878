#include "platform/qt/QtWindowSurface.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/LaunchTrace.h"
#include "platform/qt/WindowSystem.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/X11Host.h"

QtWindowSurface::QtWindowSurface(QWindow* window, bool fullScreen)
    : window_(window), fullScreen_(fullScreen) {}

QtWindowSurface::~QtWindowSurface() = default;

void QtWindowSurface::HoldServerUntilBound(std::unique_ptr<x11host::ServerGrab> grab) {
    grab_ = std::move(grab);
}

bool QtWindowSurface::AcquireDrawable() {
    drawable_ = window_ != nullptr;
    return drawable_;
}

void QtWindowSurface::ReleaseDrawable() { drawable_ = false; }

QSurfaceFormat QtWindowSurface::FixedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    // No alpha channel: an ARGB visual would let a compositor show through the saver.
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(16);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // Swaps wait for the display where the driver can (not on a virtual X server), so an
    // unlimited run draws no more frames than the screen shows. A compositor paces us
    // with its frame callbacks instead: a swap told to wait there waits on the main
    // thread for buffers the compositor may never give back (an output off, a surface
    // it stopped showing), and nothing, not even a key, is heard meanwhile.
    format.setSwapInterval(qtsession::OnWayland() ? 0 : 1);
    return format;
}

bool QtWindowSurface::ChoosePixelFormat() {
    format_ = FixedFormat();
    // Qt picks the closest format the server offers; only a refusal below fails.
    return true;
}

bool QtWindowSurface::SetPixelFormat() {
    // The saver window is normally created with this format already.
    if (drawable_ && !window_->handle()) {
        window_->setSurfaceType(QSurface::OpenGLSurface);
        window_->setFormat(format_);
        window_->create();
    }
    const bool ok = drawable_ && window_->handle() != nullptr;
    if (!ok) grab_.reset();
    return ok;
}

bool QtWindowSurface::CreateContext() {
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(window_->requestedFormat());
    if (!context_->create()) {
        context_.reset();
        // The failure message must not wait behind a frozen server.
        grab_.reset();
        return false;
    }
    return true;
}

bool QtWindowSurface::MakeCurrent() {
    const bool ok = context_ && context_->makeCurrent(window_);
    grab_.reset();
    return ok;
}

bool QtWindowSurface::DoneCurrent() {
    if (context_) context_->doneCurrent();
    return true;
}

bool QtWindowSurface::DeleteContext() {
    context_.reset();
    return true;
}

bool QtWindowSurface::SwapBuffers() {
    if (!context_ || !context_->isValid()) return false;
    // Nothing reaches the screen before the window is mapped; Qt warns about trying.
    if (!window_->isExposed()) return true;
    if (holdFrames_) {
        // The rasteriser starts on it now; the swap comes when the compositor asks.
        context_->functions()->glFlush();
        held_ = true;
        return true;
    }
    Present();
    return true;
}

void QtWindowSurface::PresentHeld() {
    if (!held_) return;
    held_ = false;
    if (context_ && context_->isValid() && window_->isExposed()) Present();
}

void QtWindowSurface::Present() {
    context_->swapBuffers(window_);
    launch_trace::FramePresented();
    if (sceneBuilt && !firstFrameTraced) {
        firstFrameTraced = true;
        launch_trace::FirstFramePresented();
    }
}

void QtWindowSurface::Activate() {
    if (fullScreen_)
        window_->showFullScreen();
    else
        window_->show();
    window_->raise();
    if (!(window_->flags() & Qt::WindowDoesNotAcceptFocus)) window_->requestActivate();
    // The start-up console presents its lines right away, and nothing is presented
    // before the window is mapped: wait for the server. Input waits for the event loop.
    QDeadlineTimer deadline(1500);
    while (!window_->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    if (context_) context_->makeCurrent(window_);
}

QSize QtWindowSurface::DeviceSize() const {
    // The server's own figure: with a fractional scale factor Qt's logical size times
    // the ratio can be a pixel off.
    if (window_->handle())
        if (const auto size = x11host::WindowSize(static_cast<uint32_t>(window_->winId())))
            return *size;
    const qreal ratio = window_->devicePixelRatio();
    return QSize(qRound(window_->width() * ratio), qRound(window_->height() * ratio));
}

int QtWindowSurface::Width() const { return DeviceSize().width(); }

int QtWindowSurface::Height() const { return DeviceSize().height(); }
