#include "app/HeadlessRenderer.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RenderOptions.h"
#include "app/SceneSetup.h"
#include "platform/egl/EglSurface.h"
#include "platform/qt/QtProfileStore.h"
#include "render/GLContext.h"
#include "render/PngWriter.h"
#include "scene/Scene.h"
#include "scene/SceneSeed.h"
#include "settings/Settings.h"
#include "system/Clock.h"
#include "system/Quit.h"

namespace {

constexpr const char* kUsage =
    "usage: quorvane --render DIR [--size WxH] [--frames N] [--dt S] [--seed N] [--bench]\n"
    "       quorvane --render --bench [--size WxH] [--frames N] [--dt S] [--seed N]\n";

// A clock that moves only when told: frame i is read at exactly i x dt, so a run
// replays bit for bit.
class StepClock final : public sys::Clock {
public:
    double Milliseconds() override { return now; }
    double now = 1000;
};

// The settings file is named after the program file, as the saver window's store is;
// there is no Qt application here to ask for that name.
std::string ProgramBaseName(const char* argv0) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) program = argv0 ? argv0 : "quorvane";
    return program.stem().string();
}

// The picture without its alpha channel: the clear colour's alpha is 0, and a viewer
// would show the sky as transparent.
void DropAlpha(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& rgb) {
    const size_t pixels = rgba.size() / 4;
    rgb.resize(pixels * 3);
    for (size_t p = 0; p < pixels; ++p) {
        rgb[p * 3] = rgba[p * 4];
        rgb[p * 3 + 1] = rgba[p * 4 + 1];
        rgb[p * 3 + 2] = rgba[p * 4 + 2];
    }
}

// Processor time of every thread of the process (the driver rasterises on threads of its
// own): on a busy machine it tells more about the work than the clock does.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int RunHeadlessRenderer(int argc, char** argv) {
    const std::optional<RenderOptions> parsed = RenderOptions::Parse(argc, argv);
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const RenderOptions& options = *parsed;

    namespace fs = std::filesystem;
    if (!options.bench) {
        std::error_code error;
        fs::create_directories(options.directory, error);
        if (error) {
            std::fprintf(stderr, "cannot create %s: %s\n", options.directory.c_str(),
                         error.message().c_str());
            return 1;
        }
    }

    StepClock clock;
    sys::SetClock(&clock);
    SetSceneSeedOverride(options.seed);

    int result = 0;
    {
        EglSurface surface(options.width, options.height);
        auto scene = std::make_unique<Scene>(&surface);
        if (!scene->glContext->renderingContext) {
            std::fputs("no offscreen OpenGL context (EGL surfaceless)\n", stderr);
            scene.reset();
            sys::SetClock(nullptr);
            return 1;
        }
        QtProfileStore store(QString::fromLatin1(Settings::kCompanyKey),
                             QString::fromStdString(ProgramBaseName(argv[0])));
        ApplySettingsToScene(store, *scene, false);
        scene->glContext->width = options.width;
        scene->glContext->height = options.height;

        const double initCpuStart = ProcessCpuMs();
        const auto initStart = std::chrono::steady_clock::now();
        scene->Init();
        const double initMs = MillisecondsSince(initStart);
        const double initCpuMs = ProcessCpuMs() - initCpuStart;
        scene->Resize(options.width, options.height);

        const double startMs = clock.now;
        const double stepMs = options.dt * 1000.0;
        std::vector<uint8_t> rgb;
        char name[32];
        double renderMs = 0;
        const double renderCpuStart = ProcessCpuMs();
        int drawn = 0;
        for (int frame = 0; frame < options.frames && !sys::QuitRequested(); ++frame) {
            clock.now = startMs + frame * stepMs;
            const auto frameStart = std::chrono::steady_clock::now();
            scene->Render();
            renderMs += MillisecondsSince(frameStart);
            ++drawn;
            if (options.bench) continue;
            DropAlpha(surface.ReadPixels(), rgb);
            std::snprintf(name, sizeof name, "frame%04d.png", frame);
            const std::string path = (fs::path(options.directory) / name).string();
            if (!WritePng(path, options.width, options.height, rgb, 3)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                result = 1;
                break;
            }
        }
        if (options.bench && drawn > 0) {
            std::printf("size          : %dx%d\n", options.width, options.height);
            std::printf("Scene::Init   : %.1f ms\n", initMs);
            std::printf("frames        : %d\n", drawn);
            std::printf("frames/second : %.2f\n", drawn / (renderMs / 1000.0));
            std::printf("ms/frame      : %.3f\n", renderMs / drawn);
            std::printf("Init cpu      : %.1f ms\n", initCpuMs);
            std::printf("cpu ms/frame  : %.3f\n", (ProcessCpuMs() - renderCpuStart) / drawn);
        }
        scene.reset();
    }
    sys::SetClock(nullptr);
    SetSceneSeedOverride(std::nullopt);
    return result;
}
