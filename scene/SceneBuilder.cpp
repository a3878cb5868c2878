#include "scene/SceneBuilder.h"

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
#include "objects/SpinLight.h"
#include "objects/Title.h"
#include "render/BakeQueue.h"
#include "render/ConsoleText.h"
#include "render/GLContext.h"
#include "render/GLHeaders.h"
#include "resources/ResourceIds.h"
#include "scene/OpaqueClear.h"
#include "scene/Scene.h"
#include "scene/SceneSeed.h"
#include "system/Clock.h"
#include "system/GlyphRasteriser.h"
#include "system/Quit.h"

namespace {

constexpr int kOrangeRed = 255, kOrangeGreen = 125, kOrangeBlue = 20;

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

// The credit line names the system the program was built for, and so runs on.
#ifdef _WIN32
const char* const kCreditLine = " Quorvane for Windows: balls, lightning and a stone floor ";
#else
const char* const kCreditLine = " Quorvane for Linux: balls, lightning and a stone floor ";
#endif

BallLook LookOf(const SaverValues& s) {
    BallLook look;
    look.luxo = s.useLuxo;
    look.marble = s.useMarble;
    look.wood = s.useWood;
    look.checker1 = s.useChecker1;
    look.checker2 = s.useChecker2;
    look.solid = s.solidBalls;
    look.wire = s.wireBalls;
    look.textured = s.texturedBalls;
    return look;
}

}  // namespace

void SceneBuilder::Build() {
    Scene& scene = scene_;
    const SaverValues& s = scene.settings;
    ObjectList& objects = scene.world.SceneObjects;
    scene.cameraRotation = Vec3(0, 0, 0);
    SeedRandom(MonitorSceneSeed(SceneSeed(), scene.monitor));

    // The console's font is read and rasterised on a thread of its own meanwhile.
    const int cellHeight = ConsoleCellHeight(scene.glContext->height);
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
    newBalls.reserve(static_cast<size_t>(std::max(s.ballCount, 0)));
    const BallLook look = LookOf(s);
    const Ball* firstBall = nullptr;
    for (int i = 0; i < s.ballCount; ++i) {
        if (sys::DrawingStopped()) return;
        auto ball = std::make_unique<Ball>(scene.world, look, firstBall);
        if (!firstBall) firstBall = ball.get();
        ball->Init(static_cast<float>(s.gForce), s.ballDetail, TruncateToInt(s.ballRadiusMin),
                   TruncateToInt(s.ballRadiusMax), s.explosionSize);
        newBalls.push_back(ball.get());
        objects.push_back(std::move(ball));
    }

    // Drawn into the back buffer and presented line by line: windows of some drivers
    // (Wayland's) have no front buffer that could show it.
    glClearColor(0, 0, 0, 1);
    ClearOpaque(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.glContext->SwapBuffers();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    // An old console's lists have the same numbers: it must go before the new one is made.
    scene.console.reset();
    scene.console = std::make_unique<ConsoleText>(glyphs.get());
    scene.console->SetColor(kOrangeRed, kOrangeGreen, kOrangeBlue);
    auto line = [&](float y, const char* text) { ShowStartupLine(y, text, true); };
    // A count is rewritten in place; the counts in between may be left out when they come
    // faster than a screen refreshes, the last one never.
    auto progress = [&](float y, const char* format, int done, int total) {
        char text[64];
        std::snprintf(text, sizeof text, format, done, total);
        ShowStartupLine(y, text, done == total);
    };

    if (s.verbose) {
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

    for (int i = 0; i < s.ballCount; ++i) {
        if (sys::DrawingStopped()) return;
        bakes->UploadThrough(newBalls[static_cast<size_t>(i)]->texture.name);
        if (s.verbose) progress(0.40f, " ... Ball %d/%d", i + 1, s.ballCount);
    }
    bakes->UploadAll();
    bakes.reset();

    Texture sharedFlare;
    for (int j = 0; j < s.lightCount; ++j) {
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
        if (listed) objects.push_back(std::move(light));
        if (s.verbose) progress(0.35f, " ... Light %d/%d", j + 1, s.lightCount);
    }

    if (sys::DrawingStopped()) return;
    scene.background =
        std::make_unique<Background>(s.starCount, s.backgroundColour1, s.backgroundColour2,
                                     Vec3(0, 0, 0), static_cast<float>(s.backgroundDetail), 3, 6);
    scene.background->position = Vec3(0, 300, 0);
    scene.background->scale = Vec3(60, 0, 60);
    if (s.verbose) line(0.30f, " ... Background");

    if (sys::DrawingStopped()) return;
    scene.floor = std::make_unique<Floor>();
    scene.floor->position = Vec3(0, 0, 0);
    scene.floor->scale = Vec3(100, 100, 100);
    if (s.verbose) line(0.25f, " ... Floor");

    scene.title = std::make_unique<Title>(static_cast<float>(s.titleTime));
    scene.title->position = Vec3(0, 0, 0);
    scene.title->scale = Vec3(10, 0, 10);
    if (s.verbose) line(0.20f, " ... Title");

    scene.cameraRotation = Vec3(0, 0, 0);
    if (s.verbose) line(0.15f, " Init ready ");
}

void SceneBuilder::ShowStartupLine(float y, const char* text, bool mustShow) {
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
        scene_.console->SetPosition(-1.0f, l.y);
        scene_.console->Print("%s", l.text.c_str());
    }
    scene_.glContext->SwapBuffers();
}
