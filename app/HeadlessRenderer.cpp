/*
 * Renders a run of scene frames offscreen and either writes each one to a picture file or times
 * them. The arguments are parsed first, then the output directory is made, then the stepped clock
 * and the seed are installed before the scene exists. A frame goes from Scene::Render through
 * readback and alpha removal to the platform's writer; a bench run skips everything after Render
 * and prints its timings at the end. Scene time comes from the stepped clock, the timings from the
 * real ones.
 */
#include "app/HeadlessRenderer.h"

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

#include "app/HeadlessPlatform.h"
#include "app/RenderOptions.h"
#include "app/SceneSetup.h"
#include "render/FrameReadback.h"
#include "render/GLContext.h"
#include "scene/Scene.h"
#include "scene/SceneSeed.h"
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

// The picture without its alpha channel: the clear colour's alpha is 0, and a viewer
// would show the sky as transparent.
void DropAlpha(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& rgb) {
    // Four bytes in, three out: 8 bytes of RGBA are 2 pixels and become 6 bytes of RGB.
    const size_t pixels = rgba.size() / 4;
    rgb.resize(pixels * 3);
    for (size_t p = 0; p < pixels; ++p) {
        rgb[p * 3] = rgba[p * 4];
        rgb[p * 3 + 1] = rgba[p * 4 + 1];
        rgb[p * 3 + 2] = rgba[p * 4 + 2];
    }
}

// Paths arrive and leave as UTF-8 on every platform.
std::filesystem::path Utf8Path(const std::string& text) {
    // Goes through char8_t because a path built from plain char is read in the system's narrow
    // encoding, which on Windows need not be UTF-8.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Reads the steady clock directly: sys::Clock is the stepped one during a run and would measure
// nothing.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double EpochMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Exit codes: 2 for bad arguments, 1 when the directory, the context or a picture file fails,
// otherwise 0, also when a quit request cuts the run short.
int RunHeadlessRenderer(int argc, const char* const* argv, HeadlessPlatform& platform) {
    const std::optional<RenderOptions> parsed = RenderOptions::Parse(argc, argv);
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const RenderOptions& options = *parsed;

    namespace fs = std::filesystem;
    if (!options.bench) {
        std::error_code error;
        const fs::path directory = Utf8Path(options.directory);
        // A directory that already exists leaves `error` clear, so a second run into it overwrites
        // frames of the same name.
        fs::create_directories(directory, error);
        if (error) {
            // Windows' C++ library takes a drive that does not exist for a name too long.
            std::error_code ignored;
            // A relative path has an empty root and falls through to the system's own message.
            const fs::path root = directory.root_path();
            const std::string reason = !root.empty() && !fs::exists(root, ignored)
                                           ? Utf8(root) + " does not exist"
                                           : error.message();
            std::fprintf(stderr, "cannot create %s: %s\n", options.directory.c_str(),
                         reason.c_str());
            return 1;
        }
    }

    StepClock clock;
    // The clock is a local variable, so it must be taken out again before this function returns,
    // and after the scene is gone.
    sys::SetClock(&clock);
    SetSceneSeedOverride(options.seed);

    int result = 0;
    {
        // Declared before the scene, which is given the bare pointer: the surface has to outlive
        // it.
        const std::unique_ptr<sys::GLSurface> surface =
            platform.MakeSurface(options.width, options.height);
        auto scene = std::make_unique<Scene>(surface.get());
        if (!scene->glContext->renderingContext) {
            std::fprintf(stderr, "no offscreen OpenGL context (%s)\n", platform.SurfaceName());
            scene.reset();
            sys::SetClock(nullptr);
            return 1;
        }
        ApplySettingsToScene(platform.Store(), *scene, false);
        scene->glContext->width = options.width;
        scene->glContext->height = options.height;

        const double initCpuStart = platform.ProcessCpuMs();
        const auto initStart = std::chrono::steady_clock::now();
        scene->Init();
        const double initMs = MillisecondsSince(initStart);
        const double initCpuMs = platform.ProcessCpuMs() - initCpuStart;
        // Kept outside the Init timing, which ends above.
        scene->Resize(options.width, options.height);

        const double startMs = clock.now;
        const double stepMs = options.dt * 1000.0;
        std::vector<uint8_t> rgba, rgb;
        char name[32];
        double renderMs = 0;
        const double renderCpuStart = platform.ProcessCpuMs();
        int drawn = 0;
        double firstFrameEpochMs = 0;
        for (int frame = 0; frame < options.frames && !sys::QuitRequested(); ++frame) {
            // Computed from the frame number, not added up, so rounding does not build up: with dt
            // 0.04, frame 3 is at 1000 + 3 x 40 = 1120 ms.
            clock.now = startMs + frame * stepMs;
            const auto frameStart = std::chrono::steady_clock::now();
            scene->Render();
            // Sums the time spent in Render alone; readback and file writing stay out of it.
            renderMs += MillisecondsSince(frameStart);
            ++drawn;
            if (drawn == 1) firstFrameEpochMs = EpochMs();
            if (options.bench) continue;
            ReadFrameRgba(options.width, options.height, rgba);
            DropAlpha(rgba, rgb);
            // Frame 7 becomes frame0007.png with a "png" platform; from 10000 on the number just
            // grows wider.
            std::snprintf(name, sizeof name, "frame%04d.%s", frame, platform.FrameExtension());
            const std::string path = Utf8(Utf8Path(options.directory) / name);
            if (!platform.WriteFrame(path, options.width, options.height, rgb)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                result = 1;
                break;
            }
        }
        // A quit request before the first frame leaves drawn at 0, and the averages below divide
        // by it.
        if (options.bench && drawn > 0) {
            std::printf("size          : %dx%d\n", options.width, options.height);
            std::printf("Scene::Init   : %.1f ms\n", initMs);
            std::printf("frames        : %d\n", drawn);
            // 50 frames in 2000 ms give 25.00 frames/second here and 40.000 ms/frame below.
            std::printf("frames/second : %.2f\n", drawn / (renderMs / 1000.0));
            std::printf("ms/frame      : %.3f\n", renderMs / drawn);
            std::printf("Init cpu      : %.1f ms\n", initCpuMs);
            std::printf("cpu ms/frame  : %.3f\n",
                        (platform.ProcessCpuMs() - renderCpuStart) / drawn);
            // Wall-clock stamps, for a script to time the start-up and the exit around.
            std::printf("first frame at: %.0f epoch ms\n", firstFrameEpochMs);
            std::printf("last frame at : %.0f epoch ms\n", EpochMs());
            std::fflush(stdout);
        }
        scene.reset();
    }
    sys::SetClock(nullptr);
    SetSceneSeedOverride(std::nullopt);
    return result;
}
