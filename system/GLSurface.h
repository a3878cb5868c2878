#pragma once

namespace sys {

// What the GL context needs from the window it draws into: a drawable ("device
// context"), a pixel format, an OpenGL context on it, presenting and activation.
// Implemented on Qt for windows and on EGL for offscreen rendering.
class GLSurface {
public:
    virtual ~GLSurface() = default;

    // Obtains the drawable; false when the window has none.
    virtual bool AcquireDrawable() = 0;
    virtual void ReleaseDrawable() = 0;
    // Chooses the closest format to RGBA 8-bit channels, double buffer, depth >= 16,
    // compatibility profile. False when nothing matches.
    virtual bool ChoosePixelFormat() = 0;
    // Applies the chosen format; false when refused.
    virtual bool SetPixelFormat() = 0;
    virtual bool CreateContext() = 0;
    virtual bool MakeCurrent() = 0;
    virtual bool DoneCurrent() = 0;
    virtual bool DeleteContext() = 0;
    virtual bool SwapBuffers() = 0;
    // Shows the window, brings it to the front and gives it the keyboard focus.
    virtual void Activate() = 0;
    // Current drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace sys
