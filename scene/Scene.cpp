// STUB: replaced by the scene implementation.
#include "scene/Scene.h"

#include <GL/gl.h>

#include "render/GLContext.h"

namespace {
FrameState frameState;
}
FrameState& GetFrameState() { return frameState; }
void ResetFrameState() { frameState = FrameState{}; }

Scene::Scene(platform::GLSurface* window) {
    glContext = new GLContext;
    glContext->window = window;
    glContext->Create();
    glContext->MakeCurrent();
    glContext->Clear();
}
Scene::~Scene() {
    glContext->Destroy();
    delete glContext;
}
void Scene::Init() {}
void Scene::Render() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glContext->SwapBuffers();
}
void Scene::Resize(int width, int height) {
    if (width > 0 && height > 0) glContext->Resize(width, height);
}
void Scene::SetupCamera() {}
void Scene::SetupLights() {}
