#include "scene/Scene.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "objects/Background.h"
#include "objects/Floor.h"
#include "objects/SpinLight.h"
#include "objects/Title.h"
#include "render/ConsoleText.h"
#include "render/GLContext.h"
#include "render/GLHeaders.h"
#include "render/ScreenCull.h"
#include "scene/OpaqueClear.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneSeed.h"
#include "system/Clock.h"
#include "system/Quit.h"

namespace {

constexpr int kMaxSpinLights = 7;
// The longest step the animation takes in one frame. A stall (a stopped process, a swap
// storm) would otherwise hand the physics a step it cannot take; normal frames are shorter.
constexpr double kMaxAnimationStep = 0.25;

}  // namespace

int ConsoleCellHeight(int windowHeight) { return static_cast<int>(windowHeight * (1.0 / 30.0)); }

Scene::Scene(sys::GLSurface* window, int monitor) {
    SeedRandom(MonitorSceneSeed(SceneSeed(), monitor));

    glContext = std::make_unique<GLContext>();
    glContext->window = window;
    glContext->Create();
    glContext->MakeCurrent();
    glContext->Clear();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Scene::~Scene() {
    // The context goes first: display lists and textures die with it, not one by one.
    glContext->Destroy();
    glContext.reset();
    background.reset();
    title.reset();
    floor.reset();
    console.reset();
    world.Clear();
}

void Scene::Init() { SceneBuilder(*this).Build(); }

void Scene::CopyCamera(SceneObject& object) const {
    object.cameraRotation = cameraRotation;
    object.cameraTranslation = cameraTranslation;
}

void Scene::RotateCamera() const {
    glRotatef(cameraRotation.x, 1, 0, 0);
    glRotatef(cameraRotation.y, 0, 1, 0);
    glRotatef(cameraRotation.z, 0, 0, 1);
}

// A frame at the largest settings takes seconds. A run that is ending (the input watcher
// heard a key) stops between objects and passes instead of finishing it, and never shows
// the half-drawn picture.
void Scene::Render() {
    if (sys::DrawingStopped()) return;
    FrameState& state = frameState;
    const double now = TimeGetTime();
    if (!state.started) {
        state.started = true;
        state.firstFrameTime = now;
    }
    if (now == state.firstFrameTime) lastFrameTime = now;
    const double elapsed = (now - lastFrameTime) * 0.001;
    const double dt = std::clamp(elapsed, 0.0, kMaxAnimationStep);
    state.animationTime += dt;
    lastFrameTime = now;
    const float step = static_cast<float>(dt);

    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    ClearOpaque(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    SetupCamera();
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    glTranslatef(cameraTranslation.x, cameraTranslation.y, cameraTranslation.z);

    // Mirrored pass: everything below the floor plane, advanced by the frame time.
    glPushMatrix();
    glScalef(1, 1, -1);
    const bool scissored = trimMirroredPass && ScissorToFloor();
    if (scissored) MaskToSlab();
    if (background) {
        CopyCamera(*background);
        background->Draw(step);
    }
    RotateCamera();
    SetupLights();
    // Indexed: a draw may not touch SceneObjects, but stays safe if one grows it.
    ObjectList& objects = world.SceneObjects;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (sys::DrawingStopped()) return;
        SceneObject& object = *objects[i];
        CopyCamera(object);
        object.Draw(step);
    }
    world.AppendPendingObjects();
    PairPass();
    if (sys::DrawingStopped()) return;
    bolts.Draw();

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    if (floor) floor->Draw(step);
    glPopMatrix();
    if (scissored) glDisable(GL_SCISSOR_TEST);

    glDisable(GL_BLEND);

    // Normal pass: the same objects in place, dt 0, the same bolts again.
    if (background) {
        CopyCamera(*background);
        background->Draw(0);
    }
    glPushMatrix();
    RotateCamera();
    SetupLights();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (sys::DrawingStopped()) return;
        SceneObject& object = *objects[i];
        CopyCamera(object);
        object.Draw(0);
    }
    world.AppendPendingObjects();
    bolts.Draw();
    glPopMatrix();
    glPopMatrix();

    if (title) {
        if (title->dead)
            title.reset();
        else
            title->Draw(step);
    }

    // Kept within one turn so that float steps stay small however long the run.
    cameraRotation.z = static_cast<float>(std::fmod(cameraRotation.z + dt * 25.0, 360.0));
    if (background) background->cameraRotation = cameraRotation;
    cameraTranslation = Vec3::Normalized(Vec3(0, -250, 150)) *
                        static_cast<float>(std::cos(state.animationTime / 3.0) * -100.0);

    std::erase_if(objects, [](const std::unique_ptr<SceneObject>& o) { return o->dead; });

    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);

    const double rate = elapsed > 0 ? 1.0 / elapsed : 0.0;
    if (rate > 0 && rate < state.lowestRate) state.lowestRate = rate;
    if (rate > state.highestRate) state.highestRate = rate;
    state.frameCount += 1;
    state.rateSum += rate;
    state.lastRate = rate;

    if (settings.showStatistics) PrintStatistics(rate);

    if (sys::DrawingStopped()) return;
    glContext->SwapBuffers();
}

// The mirrored pass shows only through the floor: everywhere else the sky of the normal
// pass covers it, opaque and unblended, since the floor alone wrote depth there. Its
// fragments outside the floor's outline on screen are wasted, so they are cut off. Call
// with the mirrored matrix loaded; false when the outline cannot be bounded.
bool Scene::ScissorToFloor() const {
    if (!floor || !background || !glContext || glContext->width <= 0 || glContext->height <= 0)
        return false;
    glPushMatrix();
    RotateCamera();
    ScreenCull view;
    view.Capture();
    glPopMatrix();
    Vec3 low, high;
    floor->Bounds(low, high);
    // A corner at or behind the eye has no place on screen; draw everything.
    const auto r = view.ProjectBox(low, high);
    if (!r) return false;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double left = r->left, right = r->right, bottom = r->bottom, top = r->top;
    // A margin for the rasteriser's rounding and for the smooth edges of wide lines.
    constexpr double kMargin = 4;
    const auto clampTo = [](double v, double lo, double hi) { return std::clamp(v, lo, hi); };
    const double x0 = clampTo(std::floor(left - kMargin), viewport[0], viewport[0] + viewport[2]);
    const double x1 = clampTo(std::ceil(right + kMargin), viewport[0], viewport[0] + viewport[2]);
    const double y0 = clampTo(std::floor(bottom - kMargin), viewport[1], viewport[1] + viewport[3]);
    const double y1 = clampTo(std::ceil(top + kMargin), viewport[1], viewport[1] + viewport[3]);
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
              static_cast<GLsizei>(y1 - y0));
    glEnable(GL_SCISSOR_TEST);
    return true;
}

// Within the scissor box the mirrored pass still shows only through the slab: the floor's
// opaque sides and the normal pass's sky cover the rest. A depth of 0 there turns the
// pass's fragments away before they are shaded; under the slab the depth stays the
// cleared 1. Call with the mirrored matrix loaded and the scissor box in force.
void Scene::MaskToSlab() const {
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    glPushMatrix();
    RotateCamera();
    floor->MarkSlabDepth();
    glPopMatrix();
}

void Scene::PrintStatistics(double rate) {
    if (!console) return;
    const FrameState& state = frameState;
    ConsoleText& out = *console;
    float y = 0;
    out.SetPosition(0, 0);
    if (settings.verbose) {
        out.Print(" Statistics ");
        out.SetPosition(0, -8);
        out.Print("------------------");
        y = -8;
    }
    y -= 8;
    out.SetPosition(0, y);
    out.Print("  Fps     : %3.2f", rate);
    if (!settings.verbose) return;
    y -= 8;
    out.SetPosition(0, y);
    out.Print("  AvgFps  : %3.2f", state.rateSum / state.frameCount);
    y -= 8;
    out.SetPosition(0, y);
    out.Print("  min Fps : %3.2f", state.lowestRate);
    y -= 8;
    out.SetPosition(0, y);
    out.Print("  max Fps : %3.2f", state.highestRate);
    y -= 8;
    out.SetPosition(0, y);
    out.Print("  Frames  : %5.0f", state.frameCount);
}

void Scene::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || !glContext) return;
    glContext->Resize(width, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetupCamera();
    glDrawBuffer(GL_BACK);
}

void Scene::SetupCamera() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -250, 150, 0, 0, 0, 0, 0, 1);
}

void Scene::SetupLights() {
    static const GLfloat kAmbient[] = {0.01f, 0.01f, 0.01f, 1.0f};
    static const GLfloat kDiffuse0[] = {0.5f, 0.5f, 0.5f, 0.0f};
    static const GLfloat kSpecular0[] = {0, 0, 0, 0};
    // w = 1: every light is a point light at its position, not a direction.
    static const GLfloat kPosition0[] = {0, 0, 300, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse0);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT0, GL_POSITION, kPosition0);
    glEnable(GL_LIGHT0);

    int used = 0;
    for (const auto& object : world.SceneObjects) {
        if (used == kMaxSpinLights) break;
        if (object->kind != KindSpinLight) continue;
        const auto* light = dynamic_cast<const SpinLight*>(object.get());
        if (!light) continue;
        const GLenum id = GL_LIGHT1 + used;
        const Vec3& c = light->colour;
        const GLfloat diffuse[] = {c.x * 0.6f / 255.0f, c.y * 0.6f / 255.0f, c.z * 0.6f / 255.0f,
                                   0};
        const GLfloat specular[] = {c.x / 255.0f, c.y / 255.0f, c.z / 255.0f, 0};
        const GLfloat position[] = {light->position.x, light->position.y, light->position.z, 1};
        glLightfv(id, GL_DIFFUSE, diffuse);
        glLightfv(id, GL_SPECULAR, specular);
        glLightfv(id, GL_AMBIENT, kAmbient);
        glLightfv(id, GL_POSITION, position);
        glEnable(id);
        ++used;
    }

    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
}
