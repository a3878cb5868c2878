#pragma once

#include <memory>
#include <string>

#include "app/HeadlessPlatform.h"

class QtProfileStore;

// `--render` on Linux: an EGL pbuffer with no X server, the saver's settings file, PNG
// frames.
class OffscreenPlatform final : public HeadlessPlatform {
public:
    // argv0 names the settings file when /proc cannot.
    explicit OffscreenPlatform(const char* argv0);
    ~OffscreenPlatform() override;

    std::unique_ptr<sys::GLSurface> MakeSurface(int width, int height) override;
    const char* SurfaceName() const override { return "EGL surfaceless"; }
    sys::ProfileStore& Store() override;
    const char* FrameExtension() const override { return "png"; }
    bool WriteFrame(const std::string& path, int width, int height,
                    const std::vector<uint8_t>& rgb) override;
    double ProcessCpuMs() override;

private:
    std::unique_ptr<QtProfileStore> store_;
};
