#pragma once

namespace sys {
class GLSurface;
}

// Binds OpenGL to the saver window's surface; owns viewport, projection and
// presenting. Failures are reported with message boxes and do not stop the caller.
class GLContext {
public:
    GLContext() = default;

    bool Create();
    bool SetupPixelFormat();
    void MakeCurrent();
    void Clear();
    void Resize(int width, int height);
    bool SetPerspective();
    void SwapBuffers();
    void Destroy();

    sys::GLSurface* window = nullptr;
    bool renderingContext = false;
    bool deviceContextObject = false;
    bool deviceContext = false;
    double aspect = 1.0;
    int width = 0;
    int height = 0;
    // Create went through: the context is current on the window and the window shown.
    bool created = false;
};
