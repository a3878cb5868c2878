#include "render/GLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/Alerts.h"
#include "platform/GLSurface.h"
#include "platform/Quit.h"

using platform::AfxMessageBox;

bool GLContext::Create() {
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
    // Without a context nothing was drawn; there is nothing to present.
    if (!renderingContext || window->SwapBuffers()) return;
    AfxMessageBox("SwapBuffers failed.");
    platform::RequestQuit(0);
}

void GLContext::Destroy() {
    if (window && !window->DoneCurrent()) AfxMessageBox("wglMakeCurrent failed.");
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
