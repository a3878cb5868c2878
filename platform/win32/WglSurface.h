#pragma once

#include <windows.h>

#include "system/GLSurface.h"

// A Win32 window's GL surface: its device context, a WGL pixel format and context.
class WglSurface final : public sys::GLSurface {
public:
    // How Activate shows the window: where it is (a preview), in front with the keyboard
    // (full screen), or not at all (its owner shows it once its scene is whole).
    enum class Show { InPlace, Foreground, Later };

    // `window` is not owned.
    WglSurface(HWND window, Show show);
    ~WglSurface() override;
    WglSurface(const WglSurface&) = delete;
    WglSurface& operator=(const WglSurface&) = delete;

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

    HWND Window() const { return window_; }

private:
    HWND window_;
    Show show_;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
    int format_ = 0;
    PIXELFORMATDESCRIPTOR descriptor_{};
};
