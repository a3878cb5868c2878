#pragma once

#include <cstdint>
#include <vector>

#include "system/GLSurface.h"

// An offscreen drawable on EGL (Mesa's surfaceless platform): a pbuffer with a legacy
// desktop OpenGL context. Needs no X server.
class EglSurface final : public sys::GLSurface {
public:
    EglSurface(int width, int height);
    ~EglSurface() override;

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
    // The current colour buffer as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    int width_;
    int height_;
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};
