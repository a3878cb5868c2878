#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "system/GLSurface.h"
#include "system/ProfileStore.h"

// What `--render` needs of a platform: a surface nobody sees, the stored settings the
// saver would read, a picture format and the process's processor time.
class HeadlessPlatform {
public:
    virtual ~HeadlessPlatform() = default;

    // A surface of this size whose back buffer still holds a frame after it is presented.
    virtual std::unique_ptr<sys::GLSurface> MakeSurface(int width, int height) = 0;
    // Named in the message when no context could be made on it.
    virtual const char* SurfaceName() const = 0;
    virtual sys::ProfileStore& Store() = 0;
    // "png", "bmp": how the frames' files end.
    virtual const char* FrameExtension() const = 0;
    // 8-bit RGB rows, top row first.
    virtual bool WriteFrame(const std::string& path, int width, int height,
                            const std::vector<uint8_t>& rgb) = 0;
    // Processor time of every thread of the process (the driver rasterises on threads of
    // its own): on a busy machine it tells more about the work than the clock does.
    virtual double ProcessCpuMs() = 0;
};
