// Long runs of the real scene on the offscreen context: many frames under a clock that
// stalls and stands still, with the stored settings of a file. Every few thousand frames
// it checks that every object is somewhere, that the objects do not pile up, that GL is
// error-free and that the resident memory stays where it was.
#include <GL/gl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/SceneSetup.h"
#include "common/Vec3.h"
#include "platform/egl/EglSurface.h"
#include "platform/freetype/FreeTypeGlyphRasteriser.h"
#include "platform/qt/QtProfileStore.h"
#include "render/GLContext.h"
#include "scene/Scene.h"
#include "scene/SceneSeed.h"
#include "settings/Settings.h"
#include "system/Clock.h"
#include "system/GlyphRasteriser.h"

namespace {

constexpr const char* kUsage =
    "usage: quorvane_soak [--settings FILE] [--frames N] [--check-every N] [--size WxH]\n"
    "                     [--seed N] [--steady [--step-ms MS]] [--memory-slack MB]\n";

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_SOAK_ASAN 1
#endif
#endif
// AddressSanitizer keeps freed blocks in a quarantine of up to 256 MB before reusing
// them, so resident memory creeps up without any leak; its leak check covers leaks.
#ifdef QUORVANE_SOAK_ASAN
constexpr double kAllocatorHoldsMb = 256;
#else
constexpr double kAllocatorHoldsMb = 0;
#endif

struct Options {
    std::string settings;
    long frames = 20000;
    long checkEvery = 2000;
    int width = 320, height = 240;
    uint32_t seed = 1;
    bool steady = false;
    double stepMs = 40;
    double memorySlackMb = 24 + kAllocatorHoldsMb;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--steady") {
            o.steady = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const char* value = argv[++i];
        char* end = nullptr;
        if (name == "--settings") {
            o.settings = value;
            continue;
        } else if (name == "--frames") {
            o.frames = std::strtol(value, &end, 10);
        } else if (name == "--check-every") {
            o.checkEvery = std::strtol(value, &end, 10);
        } else if (name == "--seed") {
            o.seed = static_cast<uint32_t>(std::strtoul(value, &end, 10));
        } else if (name == "--step-ms") {
            o.stepMs = std::strtod(value, &end);
        } else if (name == "--memory-slack") {
            o.memorySlackMb = std::strtod(value, &end);
        } else if (name == "--size") {
            if (std::sscanf(value, "%dx%d", &o.width, &o.height) != 2) return std::nullopt;
            end = const_cast<char*>(value + std::strlen(value));
        } else {
            return std::nullopt;
        }
        if (!end || *end != '\0') return std::nullopt;
    }
    if (o.frames < 1 || o.checkEvery < 1 || o.width < 16 || o.height < 16 || !(o.stepMs >= 0))
        return std::nullopt;
    return o;
}

class StepClock final : public sys::Clock {
public:
    double Milliseconds() override { return now; }
    double now = 1000;
};

// The frame steps of a machine that is sometimes stopped, suspended or starved: mostly
// ordinary frames, now and then a run of zero steps, and stalls from a second to hours.
class JumpyClock {
public:
    explicit JumpyClock(uint32_t seed) : state_(seed * 2654435761u + 1) {}

    double NextStepMs() {
        const uint32_t r = Next() % 1000;
        if (zeroRun_ > 0) {
            --zeroRun_;
            ++zeroSteps;
            return 0;
        }
        if (r < 940) return 10 + Next() % 60;  // 10..69 ms
        if (r < 970) {
            zeroRun_ = static_cast<int>(Next() % 20);
            ++zeroSteps;
            return 0;
        }
        static constexpr double kStallsMs[] = {1e3, 5e3, 30e3, 200e3, 3600e3, 4 * 3600e3};
        const double stall = kStallsMs[Next() % std::size(kStallsMs)];
        ++stalls;
        if (stall > longestStallMs) longestStallMs = stall;
        return stall;
    }

    long zeroSteps = 0;
    long stalls = 0;
    double longestStallMs = 0;

private:
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t state_;
    int zeroRun_ = 0;
};

double ResidentMb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1048576.0) : 0;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The most objects the scene may hold: every ball and light, plus the sparks and flashes
// of many explosions per ball alive at once. Far above a sound run, far below a runaway.
size_t ObjectCap(const Scene& scene) {
    const double sparks =
        std::ceil(std::fmax(0.0, scene.settings.explosionSize * scene.settings.ballRadiusMax));
    const double perBall = (sparks + 10) * 32;
    return static_cast<size_t>(scene.settings.ballCount + scene.settings.lightCount +
                               scene.settings.ballCount * perBall);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const Options& o = *parsed;
    QCoreApplication app(argc, argv);
    static sys::FreeTypeGlyphRasteriser glyphs;
    sys::SetGlyphRasteriser(&glyphs);

    StepClock clock;
    sys::SetClock(&clock);
    SetSceneSeedOverride(o.seed);
    EglSurface surface(o.width, o.height);
    auto scene = std::make_unique<Scene>(&surface);
    if (!scene->glContext->renderingContext) {
        std::fputs("no offscreen OpenGL context (EGL surfaceless)\n", stderr);
        return 1;
    }
    // No file: every value at its default.
    const std::string settings = o.settings.empty() ? "/nonexistent/quorvane.conf" : o.settings;
    QtProfileStore store(QString::fromStdString(settings));
    ApplySettingsToScene(store, *scene, false);
    scene->glContext->width = o.width;
    scene->glContext->height = o.height;
    scene->Init();
    scene->Resize(o.width, o.height);
    const size_t cap = ObjectCap(*scene);
    std::printf("settings %s: %d balls, %d lights, explosion %g, radius %g..%g; object cap %zu\n",
                o.settings.empty() ? "(defaults)" : o.settings.c_str(), scene->settings.ballCount,
                scene->settings.lightCount, scene->settings.explosionSize,
                scene->settings.ballRadiusMin, scene->settings.ballRadiusMax, cap);

    JumpyClock jumps(o.seed);
    double simulatedMs = 0;
    double baselineMb = 0;
    size_t mostObjects = 0;
    int failures = 0;
    auto fail = [&](long frame, const char* what) {
        std::printf("FAIL at frame %ld: %s\n", frame, what);
        ++failures;
    };
    for (long frame = 1; frame <= o.frames && failures == 0; ++frame) {
        const double step = o.steady ? o.stepMs : jumps.NextStepMs();
        clock.now += step;
        simulatedMs += step;
        scene->Render();
        mostObjects = std::max(mostObjects, scene->world.SceneObjects.size());
        if (frame % o.checkEvery != 0 && frame != o.frames) continue;

        for (const auto& object : scene->world.SceneObjects)
            if (!Finite(object->position) || !Finite(object->velocity)) {
                fail(frame, "an object's position or velocity is not finite");
                break;
            }
        if (!Finite(scene->cameraRotation) || !Finite(scene->cameraTranslation))
            fail(frame, "the camera is not finite");
        if (scene->world.SceneObjects.size() > cap)
            fail(frame, "the objects pile up beyond the cap");
        if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
            std::printf("GL error 0x%x\n", error);
            fail(frame, "GL reported an error");
        }
        const double rss = ResidentMb();
        // The first check is the baseline: by then every texture and list exists.
        if (baselineMb == 0) baselineMb = rss;
        if (rss > baselineMb + o.memorySlackMb) fail(frame, "resident memory grew");
        std::printf("frame %7ld  simulated %10.1f s  objects %6zu  resident %7.1f MB\n", frame,
                    simulatedMs / 1000, scene->world.SceneObjects.size(), rss);
        std::fflush(stdout);
    }
    std::printf(
        "%s: simulated %.1f s; %ld stalls (longest %.0f s), %ld zero steps; most objects %zu; "
        "resident %.1f MB at the first check, %.1f MB at the end\n",
        failures ? "FAILED" : "passed", simulatedMs / 1000, jumps.stalls,
        jumps.longestStallMs / 1000, jumps.zeroSteps, mostObjects, baselineMb, ResidentMb());
    scene.reset();
    sys::SetClock(nullptr);
    return failures ? 1 : 0;
}
