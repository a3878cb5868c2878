/*
 * Provides an off-screen GL surface by putting a WglSurface on a window that is never shown and
 * forwarding the context steps to it. CreateAndBind runs those steps in the order WGL needs.
 * ReadPixels and SwapBuffers issue GL calls, so the context must be current on the calling thread.
 */
#include "platform/win32/HiddenWglSurface.h"

#include <windows.h>

#include "platform/win32/WglSurface.h"
#include "render/FrameReadback.h"
#include "render/GLHeaders.h"

namespace {

constexpr wchar_t kClassName[] = L"QuorvaneHiddenGL";

HWND CreateHiddenWindow(int width, int height) {
    // The class is registered once per process, on first use, and later surfaces share it. A
    // failure is remembered too, so every later call returns null.
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        // Gives each window a device context of its own for its whole life, not one from the
        // shared cache.
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass);
    }();
    if (!registered) return nullptr;
    // A pop-up has no frame, so its client area is the size asked for.
    return CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                           width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

// window_ is declared before wgl_, so it exists when the WglSurface is given it. If the window
// could not be made it is null, and AcquireDrawable reports that.
HiddenWglSurface::HiddenWglSurface(int width, int height)
    : width_(width),
      height_(height),
      window_(CreateHiddenWindow(width, height)),
      wgl_(std::make_unique<WglSurface>(window_, WglSurface::Show::Later)) {}

HiddenWglSurface::~HiddenWglSurface() {
    // The WglSurface deletes its context and releases the device context, which must happen while
    // the window still exists.
    wgl_.reset();
    if (window_) DestroyWindow(window_);
}

bool HiddenWglSurface::AcquireDrawable() { return window_ && wgl_->AcquireDrawable(); }
void HiddenWglSurface::ReleaseDrawable() { wgl_->ReleaseDrawable(); }
bool HiddenWglSurface::ChoosePixelFormat() { return wgl_->ChoosePixelFormat(); }
bool HiddenWglSurface::SetPixelFormat() { return wgl_->SetPixelFormat(); }
bool HiddenWglSurface::CreateContext() { return wgl_->CreateContext(); }
bool HiddenWglSurface::MakeCurrent() { return wgl_->MakeCurrent(); }
bool HiddenWglSurface::DoneCurrent() { return wgl_->DoneCurrent(); }
bool HiddenWglSurface::DeleteContext() { return wgl_->DeleteContext(); }

bool HiddenWglSurface::SwapBuffers() {
    glFlush();
    return true;
}

bool HiddenWglSurface::CreateAndBind() {
    // Stops at the first step that fails; what was made by then stays until it is released or the
    // surface is destroyed.
    return AcquireDrawable() && ChoosePixelFormat() && SetPixelFormat() && CreateContext() &&
           MakeCurrent();
}

std::vector<uint8_t> HiddenWglSurface::ReadPixels() const {
    // The buffer being drawn into, front or back, as a pbuffer's single buffer would be.
    GLint drawn = GL_BACK, read = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawn);
    glGetIntegerv(GL_READ_BUFFER, &read);
    // Reading follows the draw buffer for this one call, then the caller's read buffer is put
    // back.
    glReadBuffer(static_cast<GLenum>(drawn));
    std::vector<uint8_t> rgba;
    ReadFrameRgba(width_, height_, rgba);
    glReadBuffer(static_cast<GLenum>(read));
    return rgba;
}
