#pragma once

#include <memory>
#include <string>

#include "app/HeadlessPlatform.h"

// `--render` on Windows: a hidden window with a WGL context, the saver's registry
// settings, BMP frames (no image library to carry along for them).
class OffscreenPlatform final : public HeadlessPlatform {
public:
    // The store is not owned.
    explicit OffscreenPlatform(sys::ProfileStore& store) : store_(store) {}

    std::unique_ptr<sys::GLSurface> MakeSurface(int width, int height) override;
    const char* SurfaceName() const override { return "WGL hidden window"; }
    sys::ProfileStore& Store() override { return store_; }
    const char* FrameExtension() const override { return "bmp"; }
    bool WriteFrame(const std::string& path, int width, int height,
                    const std::vector<uint8_t>& rgb) override;
    double ProcessCpuMs() override;

private:
    sys::ProfileStore& store_;
};
