#include "render/GLContext.h"

#include "render/GLHeaders.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "system/Alerts.h"
#include "system/GLSurface.h"
#include "system/Quit.h"

using sys::AfxMessageBox;

namespace {

// The software rasteriser allocates and frees large blocks on every frame. With the
// allocator's defaults they go back to the system each time and come back as fresh pages
// that fault in one by one; kept in the heap they are reused warm.
void KeepFreedBlocks() {
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest it takes
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        return true;
    }();
    (void)done;
#endif
}

}  // namespace

bool GLContext::Create() {
    KeepFreedBlocks();
    deviceContextObject = window && window->AcquireDrawable();
    if (!deviceContextObject) {
        AfxMessageBox("Couldn't get a valid DC.");
        return false;
    }
    if (!SetupPixelFormat()) {
        AfxMessageBox("SetupPixelFormat failed.\n");
        return false;
    }
    renderingContext = window->CreateContext();
    if (!renderingContext) {
        AfxMessageBox("wglCreateContext failed.");
        return false;
    }
    if (!window->MakeCurrent()) {
        AfxMessageBox("wglMakeCurrent failed.");
        return false;
    }
    window->Activate();
    // A new context's viewport is the size of the first drawable it was bound to, and Qt
    // binds it to a small helper surface before our window; the start-up console draws
    // before the first resize, so it needs the window's own size now.
    glViewport(0, 0, window->Width(), window->Height());
    created = true;
    return true;
}

bool GLContext::SetupPixelFormat() {
    deviceContext = deviceContextObject;
    if (!deviceContext) {
        AfxMessageBox("Can't get save HDC.");
        return false;
    }
    if (!window->ChoosePixelFormat()) {
        AfxMessageBox("ChoosePixelFormat failed.");
        return false;
    }
    if (!window->SetPixelFormat()) {
        AfxMessageBox("SetPixelFormat failed.");
        return false;
    }
    return true;
}

void GLContext::MakeCurrent() {
    // Binding no context (creation failed) only releases the current one and succeeds.
    const bool ok = renderingContext ? window->MakeCurrent() : (!window || window->DoneCurrent());
    if (!ok) AfxMessageBox("wglMakeCurrent failed.");
}

void GLContext::Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void GLContext::Resize(int w, int h) {
    width = w;
    height = h;
    aspect = static_cast<double>(width) / static_cast<double>(height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    SetPerspective();
}

bool GLContext::SetPerspective() {
    gluPerspective(40.0, aspect, 1.0, 3000.0);
    return true;
}

void GLContext::SwapBuffers() {
    // Without a context nothing can be shown: that is a failed swap, not a quiet success
    // that would leave an invisible saver running.
    if (created && window->SwapBuffers()) return;
    AfxMessageBox("SwapBuffers failed.");
    sys::RequestQuit(0);
}

void GLContext::Destroy() {
    if (window && !window->DoneCurrent()) AfxMessageBox("wglMakeCurrent failed.");
    created = false;
    if (renderingContext) {
        if (!window->DeleteContext()) AfxMessageBox("wglDeleteContext failed.");
        renderingContext = false;
    }
    if (deviceContextObject) {
        window->ReleaseDrawable();
        deviceContextObject = false;
        deviceContext = false;
    }
}
