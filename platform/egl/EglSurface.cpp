/*
 * Builds an offscreen OpenGL target in a fixed order: display, config, pbuffer, context, then
 * binding. Each step stores a handle that the next one uses, and CreateAndBind runs them all.
 * Teardown goes the other way, and null handles mark what does not exist, so a partly built
 * surface can be destroyed too.
 */
#include "platform/egl/EglSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include "render/FrameReadback.h"

namespace {

EGLDisplay OpenDisplay() {
    // An extension entry point, so it has to be looked up at run time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    // Initialising a display that is already initialised has no further effect, so several
    // surfaces can each do this.
    if (!eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

}  // namespace

EglSurface::EglSurface(int width, int height) : width_(width), height_(height) {}

EglSurface::~EglSurface() {
    // Unbind first: EGL only marks a context or surface for deletion while it is still current.
    DoneCurrent();
    DeleteContext();
    ReleaseDrawable();
}

bool EglSurface::AcquireDrawable() {
    // A failed open leaves this null, so a later call tries again.
    if (!display_) display_ = OpenDisplay();
    return display_ != EGL_NO_DISPLAY && display_ != nullptr;
}

void EglSurface::ReleaseDrawable() {
    if (surface_) eglDestroySurface(display_, surface_);
    surface_ = nullptr;
    // The display stays initialised: other surfaces of the process may share it.
}

bool EglSurface::ChoosePixelFormat() {
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 16,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when no config matches, hence the count test. The sizes asked for
    // are minimums.
    if (!eglChooseConfig(display_, attributes, &config, 1, &count) || count < 1) return false;
    config_ = config;
    return true;
}

bool EglSurface::SetPixelFormat() {
    const EGLint attributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    // The size is fixed here, from the constructor's values.
    surface_ = eglCreatePbufferSurface(display_, config_, attributes);
    return surface_ != EGL_NO_SURFACE;
}

bool EglSurface::CreateContext() {
    // EGL starts each thread on OpenGL ES; without this the context would not be desktop GL.
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    // The compatibility profile keeps glBegin and the matrix stack, which the scene's drawing
    // uses.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, attributes);
    if (context_ == EGL_NO_CONTEXT) context_ = nullptr;
    return context_ != nullptr;
}

bool EglSurface::MakeCurrent() {
    if (!context_) return false;
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool EglSurface::DoneCurrent() {
    // Without a display nothing can have been bound, so this counts as success.
    if (!display_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

bool EglSurface::DeleteContext() {
    if (!context_) return true;
    const bool ok = eglDestroyContext(display_, context_) == EGL_TRUE;
    // Cleared even on failure, so the handle is never destroyed twice.
    context_ = nullptr;
    return ok;
}

bool EglSurface::SwapBuffers() {
    // A pbuffer has a single buffer; presenting is finishing the frame.
    glFinish();
    return context_ != nullptr;
}

bool EglSurface::CreateAndBind() {
    // Stops at the first failure; whatever was made by then stays until released or destroyed.
    return AcquireDrawable() && ChoosePixelFormat() && SetPixelFormat() && CreateContext() &&
           MakeCurrent();
}

std::vector<uint8_t> EglSurface::ReadPixels() const {
    std::vector<uint8_t> rgba;
    // Only a size is passed, so this surface must be current or another one's pixels would be
    // read.
    ReadFrameRgba(width_, height_, rgba);
    return rgba;
}
