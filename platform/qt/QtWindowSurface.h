#pragma once

#include <QSize>
#include <QSurfaceFormat>
#include <memory>

#include "system/GLSurface.h"

class QOpenGLContext;
class QWindow;
namespace x11host {
class ServerGrab;
}

// The saver window's GL surface: a QWindow with a QOpenGLContext made current by hand,
// so the scene can call legacy OpenGL directly.
class QtWindowSurface final : public sys::GLSurface {
public:
    QtWindowSurface(QWindow* window, bool fullScreen);
    ~QtWindowSurface() override;

    // RGBA with 8-bit channels, double buffer, depth 16 or more, compatibility profile.
    static QSurfaceFormat FixedFormat();

    bool AcquireDrawable() override;
    void ReleaseDrawable() override;
    bool ChoosePixelFormat() override;
    bool SetPixelFormat() override;
    bool CreateContext() override;
    bool MakeCurrent() override;
    bool DoneCurrent() override;
    bool DeleteContext() override;
    bool SwapBuffers() override;
    void Activate() override;
    int Width() const override;
    int Height() const override;
    // The window's size in the screen's pixels, which the viewport counts.
    QSize DeviceSize() const;

    // Keeps the grab until the context has been bound to the window for the first time
    // (or that failed): a preview's window can vanish with its host at any moment, and
    // binding a context to a window that is gone crashes inside the driver.
    void HoldServerUntilBound(std::unique_ptr<x11host::ServerGrab> grab);

    // On a compositor a finished frame waits here until the compositor asks for the next
    // picture (PresentHeld), so the drawing of one frame overlaps the compositor's wait
    // for the display instead of following it.
    void HoldFrames(bool hold) { holdFrames_ = hold; }
    // Shows the frame held back, if any.
    void PresentHeld();
    // A frame waits to be presented; the swap needs this surface's context current.
    bool Holding() const { return held_; }

    // Time of the first presented frame has been logged (QUORVANE_TRACE_FIRST_FRAME).
    bool firstFrameTraced = false;
    // The start-up console is presented too; only the built scene's frames count as frames.
    bool sceneBuilt = false;

private:
    void Present();

    QWindow* window_;
    bool fullScreen_;
    bool drawable_ = false;
    bool holdFrames_ = false;
    bool held_ = false;
    QSurfaceFormat format_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<x11host::ServerGrab> grab_;
};
