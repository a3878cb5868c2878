#include "platform/win32/HiddenWglSurface.h"

#include "render/FrameReadback.h"
#include "render/GLHeaders.h"

namespace {

constexpr wchar_t kClassName[] = L"QuorvaneHiddenGL";

HWND CreateHiddenWindow(int width, int height) {
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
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

HiddenWglSurface::HiddenWglSurface(int width, int height)
    : width_(width),
      height_(height),
      window_(CreateHiddenWindow(width, height)),
      wgl_(window_, false) {}

HiddenWglSurface::~HiddenWglSurface() {
    wgl_.DeleteContext();
    wgl_.ReleaseDrawable();
    if (window_) DestroyWindow(window_);
}

bool HiddenWglSurface::AcquireDrawable() { return window_ && wgl_.AcquireDrawable(); }

bool HiddenWglSurface::SwapBuffers() {
    glFlush();
    return true;
}

bool HiddenWglSurface::CreateAndBind() {
    return AcquireDrawable() && ChoosePixelFormat() && SetPixelFormat() && CreateContext() &&
           MakeCurrent();
}

std::vector<uint8_t> HiddenWglSurface::ReadPixels() const {
    std::vector<uint8_t> rgba;
    ReadFrameRgba(width_, height_, rgba);
    return rgba;
}
