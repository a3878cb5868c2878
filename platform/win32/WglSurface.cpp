/*
 * Wraps the WGL steps that put an OpenGL context on an existing window. They build on each other
 * through dc_, format_ and context_, so the order is AcquireDrawable, ChoosePixelFormat,
 * SetPixelFormat, CreateContext, MakeCurrent. A step that finds its handle or format missing
 * returns false.
 */
#include "platform/win32/WglSurface.h"

WglSurface::WglSurface(HWND window, Show show) : window_(window), show_(show) {}

WglSurface::~WglSurface() {
    // The context goes before the device context it was made on.
    DeleteContext();
    ReleaseDrawable();
}

bool WglSurface::AcquireDrawable() {
    // A second call keeps the context already held, so there is one GetDC for the one ReleaseDC.
    if (!dc_ && window_) dc_ = GetDC(window_);
    return dc_ != nullptr;
}

void WglSurface::ReleaseDrawable() {
    if (dc_) ReleaseDC(window_, dc_);
    dc_ = nullptr;
}

bool WglSurface::ChoosePixelFormat() {
    descriptor_ = {};
    descriptor_.nSize = sizeof(descriptor_);
    descriptor_.nVersion = 1;
    descriptor_.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor_.iPixelType = PFD_TYPE_RGBA;
    descriptor_.cColorBits = 24;
    // No alpha: nothing behind the saver may show through.
    descriptor_.cAlphaBits = 0;
    descriptor_.cDepthBits = 16;
    descriptor_.iLayerType = PFD_MAIN_PLANE;
    // The leading :: picks the Win32 function over this method. GDI returns its closest match, so
    // the format may differ from the request.
    format_ = dc_ ? ::ChoosePixelFormat(dc_, &descriptor_) : 0;
    return format_ != 0;
}

bool WglSurface::SetPixelFormat() {
    // Windows lets a window's pixel format be set only once, and wglCreateContext needs it set.
    return dc_ && format_ != 0 && ::SetPixelFormat(dc_, format_, &descriptor_);
}

bool WglSurface::CreateContext() {
    if (!dc_) return false;
    context_ = wglCreateContext(dc_);
    return context_ != nullptr;
}

bool WglSurface::MakeCurrent() { return dc_ && context_ && wglMakeCurrent(dc_, context_); }

bool WglSurface::DoneCurrent() {
    // Nothing to release is no failure; without OpenGL Wine refuses to release nothing.
    return !wglGetCurrentContext() || wglMakeCurrent(nullptr, nullptr) != FALSE;
}

bool WglSurface::DeleteContext() {
    if (!context_) return true;
    // Unbinds only this surface's context; another one current on the thread stays.
    if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    const bool ok = wglDeleteContext(context_) != FALSE;
    // Forgotten even when deletion fails, so the destructor does not try again.
    context_ = nullptr;
    return ok;
}

bool WglSurface::SwapBuffers() { return dc_ && ::SwapBuffers(dc_) != FALSE; }

void WglSurface::Activate() {
    if (!window_ || show_ == Show::Later) return;
    ShowWindow(window_, SW_SHOW);
    if (show_ == Show::Foreground) {
        // The two flags make Windows ignore the zeros, so only the stacking order changes.
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(window_);
        SetFocus(window_);
    }
    // Has a pending paint handled now rather than when the message loop gets to it.
    UpdateWindow(window_);
}

int WglSurface::Width() const {
    // The client area, without any frame; 0 when there is no window or the query fails.
    RECT rect{};
    return window_ && GetClientRect(window_, &rect) ? rect.right - rect.left : 0;
}

int WglSurface::Height() const {
    RECT rect{};
    return window_ && GetClientRect(window_, &rect) ? rect.bottom - rect.top : 0;
}
