#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "system/GLSurface.h"

class WglSurface;
struct HWND__;

// A GL surface nobody sees, for rendering to files and for tests: a window of its own that
// is never shown, with a WGL context on it. Like a pbuffer it has one buffer that counts,
// the back buffer: presenting does not swap, so a frame can be read after it is finished.
// Its users need no <windows.h>.
class HiddenWglSurface final : public sys::GLSurface {
public:
    HiddenWglSurface(int width, int height);
    ~HiddenWglSurface() override;
    HiddenWglSurface(const HiddenWglSurface&) = delete;
    HiddenWglSurface& operator=(const HiddenWglSurface&) = delete;

    bool AcquireDrawable() override;
    void ReleaseDrawable() override;
    bool ChoosePixelFormat() override;
    bool SetPixelFormat() override;
    bool CreateContext() override;
    bool MakeCurrent() override;
    bool DoneCurrent() override;
    bool DeleteContext() override;
    bool SwapBuffers() override;
    void Activate() override {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    // Creates drawable, format and context and makes it current in one go.
    bool CreateAndBind();
    // The buffer being drawn into as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    int width_;
    int height_;
    HWND__* window_ = nullptr;
    std::unique_ptr<WglSurface> wgl_;
};
