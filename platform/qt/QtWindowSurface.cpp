#include "platform/qt/QtWindowSurface.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/LaunchTrace.h"

QtWindowSurface::QtWindowSurface(QWindow* window, bool fullScreen)
    : window_(window), fullScreen_(fullScreen) {}

QtWindowSurface::~QtWindowSurface() = default;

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
    return format;
}

bool QtWindowSurface::ChoosePixelFormat() {
    format_ = FixedFormat();
    // Qt picks the closest format the server offers; only a refusal below fails.
    return true;
}

bool QtWindowSurface::SetPixelFormat() {
    if (!drawable_) return false;
    // The saver window is normally created with this format already.
    if (!window_->handle()) {
        window_->setSurfaceType(QSurface::OpenGLSurface);
        window_->setFormat(format_);
        window_->create();
    }
    return window_->handle() != nullptr;
}

bool QtWindowSurface::CreateContext() {
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(window_->requestedFormat());
    if (!context_->create()) {
        context_.reset();
        return false;
    }
    return true;
}

bool QtWindowSurface::MakeCurrent() { return context_ && context_->makeCurrent(window_); }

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
    context_->swapBuffers(window_);
    if (!firstFrameTraced) {
        firstFrameTraced = true;
        launch_trace::FirstFramePresented();
    }
    return true;
}

void QtWindowSurface::Activate() {
    if (fullScreen_)
        window_->showFullScreen();
    else
        window_->show();
    window_->raise();
    window_->requestActivate();
    // The start-up console draws into the front buffer right away; wait until the
    // server has mapped the window so it can be seen. Input waits for the event loop.
    QDeadlineTimer deadline(1500);
    while (!window_->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    if (context_) context_->makeCurrent(window_);
}

int QtWindowSurface::Width() const {
    return static_cast<int>(window_->width() * window_->devicePixelRatio());
}

int QtWindowSurface::Height() const {
    return static_cast<int>(window_->height() * window_->devicePixelRatio());
}
