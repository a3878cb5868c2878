#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/win32/WglSurface.h"
#include "system/GLSurface.h"

// A GL surface nobody sees, for rendering to files and for tests: a window of its own that
// is never shown, with a WGL context on it. Like a pbuffer it has one buffer that counts,
// the back buffer: presenting does not swap, so a frame can be read after it is finished.
class HiddenWglSurface final : public sys::GLSurface {
public:
    HiddenWglSurface(int width, int height);
    ~HiddenWglSurface() override;
    HiddenWglSurface(const HiddenWglSurface&) = delete;
    HiddenWglSurface& operator=(const HiddenWglSurface&) = delete;

    bool AcquireDrawable() override;
    void ReleaseDrawable() override { wgl_.ReleaseDrawable(); }
    bool ChoosePixelFormat() override { return wgl_.ChoosePixelFormat(); }
    bool SetPixelFormat() override { return wgl_.SetPixelFormat(); }
    bool CreateContext() override { return wgl_.CreateContext(); }
    bool MakeCurrent() override { return wgl_.MakeCurrent(); }
    bool DoneCurrent() override { return wgl_.DoneCurrent(); }
    bool DeleteContext() override { return wgl_.DeleteContext(); }
    bool SwapBuffers() override;
    void Activate() override {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    // Creates drawable, format and context and makes it current in one go.
    bool CreateAndBind();
    // The back buffer as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    int width_;
    int height_;
    HWND window_ = nullptr;
    WglSurface wgl_;
};
