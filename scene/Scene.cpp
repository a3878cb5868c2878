#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Random.h"
#include "objects/Background.h"
#include "objects/Ball.h"
#include "objects/Floor.h"
#include "objects/ObjectLists.h"
#include "objects/SpinLight.h"
#include "objects/Title.h"
#include "render/BakeQueue.h"
#include "render/ConsoleText.h"
#include "render/GLContext.h"
#include "render/GLHeaders.h"
#include "render/ScreenCull.h"
#include "resources/ResourceIds.h"
#include "scene/SceneSeed.h"
#include "system/Clock.h"
#include "system/GlyphRasteriser.h"
#include "system/Quit.h"

namespace {

FrameState frameState;

constexpr int kOrangeRed = 255, kOrangeGreen = 125, kOrangeBlue = 20;
constexpr int kMaxSpinLights = 7;
// The longest step the animation takes in one frame. A stall (a stopped process, a swap
// storm) would otherwise hand the physics a step it cannot take; normal frames are shorter.
constexpr double kMaxAnimationStep = 0.25;

// Settings arrive unchecked from the store; a huge radius must not become undefined
// behaviour on the way to an integer.
int TruncateToInt(float value) {
    if (!(value > static_cast<float>(std::numeric_limits<int>::min())))
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// glGetString gives null without a context; the console line still goes out.
const char* DriverString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void AppendPendingObjects() {
    for (auto& object : PendingObjects) SceneObjects.push_back(std::move(object));
    PendingObjects.clear();
}

// A compositor blends our window with what lies below by its alpha, and blending and
// translucent texels would leave alpha below 1: the clear makes every pixel opaque and
// nothing drawn afterwards writes alpha. No blend of ours reads the destination's alpha,
// so the colours are what they would be without the mask.
void ClearOpaque(GLbitfield mask) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(mask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

// The credit line names the system the program was built for, and so runs on.
#ifdef _WIN32
const char* const kCreditLine = " Quorvane for Windows: balls, lightning and a stone floor ";
#else
const char* const kCreditLine = " Quorvane for Linux: balls, lightning and a stone floor ";
#endif

}  // namespace

FrameState& GetFrameState() { return frameState; }
void ResetFrameState() { frameState = FrameState{}; }

int ConsoleCellHeight(int windowHeight) { return static_cast<int>(windowHeight * (1.0 / 30.0)); }

Scene::Scene(sys::GLSurface* window) {
    backgroundColour1 = Vec3(1, 1, 1);
    backgroundColour2 = Vec3(1, 1, 1);
    cameraRotation = Vec3(0, 0, 0);
    cameraTranslation = Vec3(0, 0, 0);
    SeedRandom(SceneSeed());

    glContext = std::make_unique<GLContext>();
    glContext->window = window;
    glContext->Create();
    glContext->MakeCurrent();
    glContext->Clear();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    showStatistics = false;
    verbose = true;
    ballCount = 5;
    ballDetail = 10;
    lightCount = 5;
    gForce = 9;
    lightningDistance = 60;
    lightningDetail = 2;
    SceneObjects.clear();
    PendingObjects.clear();
}

Scene::~Scene() {
    // The context goes first: display lists and textures die with it, not one by one.
    glContext->Destroy();
    glContext.reset();
    background.reset();
    title.reset();
    floor.reset();
    console.reset();
    SceneObjects.clear();
    PendingObjects.clear();
}

// A run that ends during the start-up (it takes seconds at the largest settings) leaves
// the scene part built; nothing but its deletion follows.
void Scene::Init() {
    cameraRotation = Vec3(0, 0, 0);
    SeedRandom(SceneSeed());

    // The console's font is read and rasterised on a thread of its own meanwhile.
    const int cellHeight = ConsoleCellHeight(glContext->height);
    sys::GlyphRasteriser& rasteriser = sys::GetGlyphRasteriser();
    std::future<sys::GlyphSet> glyphs =
        std::async(std::launch::async | std::launch::deferred, [&rasteriser, cellHeight] {
            return rasteriser.Rasterise("Courier New", cellHeight, ConsoleText::kFirstChar,
                                        ConsoleText::kCharCount);
        });

    // The balls come first and their textures bake on a worker while the console starts
    // up; nothing the console does draws from the random stream, so every ball is what
    // it would have been. Each ball's line waits for its texture.
    std::optional<BakeQueue> bakes(std::in_place);
    std::vector<const Ball*> newBalls;
    newBalls.reserve(static_cast<size_t>(std::max(ballCount, 0)));
    const Ball* firstBall = nullptr;
    for (int i = 0; i < ballCount; ++i) {
        if (sys::DrawingStopped()) return;
        auto ball = std::make_unique<Ball>(useLuxo, useMarble, useWood, useChecker1, useChecker2,
                                           solidBalls, wireBalls, texturedBalls, firstBall);
        if (!firstBall) firstBall = ball.get();
        ball->Init(static_cast<float>(gForce), ballDetail, TruncateToInt(ballRadiusMin),
                   TruncateToInt(ballRadiusMax), explosionSize);
        newBalls.push_back(ball.get());
        SceneObjects.push_back(std::move(ball));
    }

    // Drawn into the back buffer and presented line by line: windows of some drivers
    // (Wayland's) have no front buffer that could show it.
    glClearColor(0, 0, 0, 1);
    ClearOpaque(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glContext->SwapBuffers();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    // An old console's lists have the same numbers: it must go before the new one is made.
    console.reset();
    console = std::make_unique<ConsoleText>(glyphs.get());
    console->SetColor(kOrangeRed, kOrangeGreen, kOrangeBlue);
    startupLines_.clear();
    lastConsolePresent_ = -kConsoleRefreshMs;
    auto line = [&](float y, const char* text) { ShowStartupLine(y, text, true); };
    // A count is rewritten in place; the counts in between may be left out when they come
    // faster than a screen refreshes, the last one never.
    auto progress = [&](float y, const char* format, int done, int total) {
        char text[64];
        std::snprintf(text, sizeof text, format, done, total);
        ShowStartupLine(y, text, done == total);
    };

    if (verbose) {
        line(0.90f, " Initialising Quorvane 2.1 ");
        line(0.85f, "--------------------------");
        line(0.80f, kCreditLine);
        line(0.75f, "");
        line(0.70f, " OpenGL driver information ");
        line(0.65f, "");
        const std::pair<float, std::string> driver[] = {
            {0.60f, std::string("  Vendor     : ") + DriverString(GL_VENDOR)},
            {0.55f, std::string("  Renderer   : ") + DriverString(GL_RENDERER)},
            {0.50f, std::string("  Version    : ") + DriverString(GL_VERSION)}};
        for (const auto& [y, text] : driver) line(y, text.c_str());
        line(0.45f, "");
    }

    for (int i = 0; i < ballCount; ++i) {
        if (sys::DrawingStopped()) return;
        bakes->UploadThrough(newBalls[static_cast<size_t>(i)]->texture.name);
        if (verbose) progress(0.40f, " ... Ball %d/%d", i + 1, ballCount);
    }
    bakes->UploadAll();
    bakes.reset();

    Texture sharedFlare;
    for (int j = 0; j < lightCount; ++j) {
        if (sys::DrawingStopped()) return;
        auto light = std::make_unique<SpinLight>();
        light->size = static_cast<int>(RandomRange(5, 15));
        bool listed = true;
        if (j == 0) {
            listed = light->texture.LoadBitmap(res::kFlare);
            sharedFlare = light->texture;
        } else {
            light->texture = sharedFlare;
        }
        const float blue = RandomRange(50, 255);
        const float green = RandomRange(50, 255);
        const float red = RandomRange(50, 255);
        light->colour = Vec3::Normalized(Vec3(red, green, blue)) * 255.0f;
        if (listed) SceneObjects.push_back(std::move(light));
        if (verbose) progress(0.35f, " ... Light %d/%d", j + 1, lightCount);
    }

    if (sys::DrawingStopped()) return;
    background =
        std::make_unique<Background>(starCount, backgroundColour1, backgroundColour2, Vec3(0, 0, 0),
                                     static_cast<float>(backgroundDetail), 3, 6);
    background->position = Vec3(0, 300, 0);
    background->scale = Vec3(60, 0, 60);
    if (verbose) line(0.30f, " ... Background");

    if (sys::DrawingStopped()) return;
    floor = std::make_unique<Floor>();
    floor->position = Vec3(0, 0, 0);
    floor->scale = Vec3(100, 100, 100);
    if (verbose) line(0.25f, " ... Floor");

    title = std::make_unique<Title>(static_cast<float>(titleTime));
    title->position = Vec3(0, 0, 0);
    title->scale = Vec3(10, 0, 10);
    if (verbose) line(0.20f, " ... Title");

    cameraRotation = Vec3(0, 0, 0);
    if (verbose) line(0.15f, " Init ready ");
}

void Scene::ShowStartupLine(float y, const char* text, bool mustShow) {
    auto same = std::find_if(startupLines_.begin(), startupLines_.end(),
                             [y](const StartupLine& l) { return l.y == y; });
    if (same == startupLines_.end()) same = startupLines_.insert(same, StartupLine{y, {}});
    same->text = text;
    // An empty line shows nothing new; a failed swap has been reported once.
    if (!*text || sys::QuitRequested()) return;
    const double now = TimeGetTime();
    if (!mustShow && now - lastConsolePresent_ < kConsoleRefreshMs) return;
    lastConsolePresent_ = now;
    // The back buffer holds nothing after a swap: every line so far is drawn again.
    ClearOpaque(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const StartupLine& l : startupLines_) {
        console->SetPosition(-1.0f, l.y);
        console->Print("%s", l.text.c_str());
    }
    glContext->SwapBuffers();
}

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
    for (size_t i = 0; i < SceneObjects.size(); ++i) {
        if (sys::DrawingStopped()) return;
        SceneObject& object = *SceneObjects[i];
        CopyCamera(object);
        object.Draw(step);
    }
    AppendPendingObjects();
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
    for (size_t i = 0; i < SceneObjects.size(); ++i) {
        if (sys::DrawingStopped()) return;
        SceneObject& object = *SceneObjects[i];
        CopyCamera(object);
        object.Draw(0);
    }
    AppendPendingObjects();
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

    std::erase_if(SceneObjects, [](const std::unique_ptr<SceneObject>& o) { return o->dead; });

    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);

    const double rate = elapsed > 0 ? 1.0 / elapsed : 0.0;
    if (rate > 0 && rate < state.lowestRate) state.lowestRate = rate;
    if (rate > state.highestRate) state.highestRate = rate;
    state.frameCount += 1;
    state.rateSum += rate;
    state.lastRate = rate;

    if (showStatistics) PrintStatistics(rate);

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
    if (verbose) {
        out.Print(" Statistics ");
        out.SetPosition(0, -8);
        out.Print("------------------");
        y = -8;
    }
    y -= 8;
    out.SetPosition(0, y);
    out.Print("  Fps     : %3.2f", rate);
    if (!verbose) return;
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
    for (const auto& object : SceneObjects) {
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
