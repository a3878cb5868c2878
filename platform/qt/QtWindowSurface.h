#pragma once

#include <QSurfaceFormat>
#include <memory>

#include "platform/GLSurface.h"

class QOpenGLContext;
class QWindow;

// The saver window's GL surface: a QWindow with a QOpenGLContext made current by hand,
// so the scene can call legacy OpenGL directly.
class QtWindowSurface final : public platform::GLSurface {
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

    // Time of the first presented frame has been logged (QUORVANE_TRACE_FIRST_FRAME).
    bool firstFrameTraced = false;

private:
    QWindow* window_;
    bool fullScreen_;
    bool drawable_ = false;
    QSurfaceFormat format_;
    std::unique_ptr<QOpenGLContext> context_;
};
