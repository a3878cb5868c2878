// Frame rate, start-up time and resident memory of `quorvane --render --bench` at the
// default settings and with 50 and 200 balls. Given several programs (an older build
// first, then this one), it runs them in turn, round after round, so a busy machine
// weighs on each alike, and reports each one's best round beside the first's.
//
//   FrameRate [--rounds N] [--frames N] [--size WxH] [PROGRAM...]
//
// With no program it measures the quorvane built next to it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Setup {
    const char* name;
    int balls;          // 0: nothing stored, the defaults
    double frameShare;  // of --frames: a crowded scene gets fewer frames
};

// With the default 200 frames these run 200, 100 and 20 frames. The first entry stores no settings
// file at all.
constexpr Setup kSetups[] = {
    {"defaults", 0, 1.0}, {"NoBalls 50", 50, 0.5}, {"NoBalls 200", 200, 0.1}};

struct Sample {
    double initMs = 0;
    double fps = 0;
    long rssKb = 0;
};

// The optionals stay empty until a run succeeds, which is how main() tells a program that never
// worked from a slow one.
struct Best {
    std::optional<double> initMs, fps;
    long rssKb = 0;
    int failures = 0;
};

// The settings file sits where the program's own store looks for it.
std::string MakeConfigHome(const fs::path& root, const Setup& setup) {
    // Each setup gets a folder of its own, "defaults" or "50" for instance, so one setup's stored
    // ball count cannot reach another's runs.
    const fs::path home = root / (setup.balls ? std::to_string(setup.balls) : "defaults");
    const fs::path folder = home / "Tessary Screen Savers.";
    fs::create_directories(folder);
    if (setup.balls) {
        std::ofstream(folder / "quorvane.conf")
            << "[Configuration]\nNoBalls=" << setup.balls << "\n";
    }
    return home.string();
}

// Reads the number after the first colon that follows `label`, or gives -1 when label or colon is
// absent. The search for the colon starts past the label because "Scene::Init" has colons itself:
// in "Scene::Init : 41.5 ms" it skips those two and yields 41.5.
double Field(const std::string& output, const char* label) {
    const size_t at = output.find(label);
    if (at == std::string::npos) return -1;
    const size_t colon = output.find(':', at + std::strlen(label));
    return colon == std::string::npos ? -1 : std::strtod(output.c_str() + colon + 1, nullptr);
}

// One headless run; its peak resident size comes from the kernel's account of the child.
std::optional<Sample> RunOnce(const std::string& program, const std::string& configHome, int frames,
                              const std::string& size) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        unsetenv("DISPLAY");
        const std::string count = std::to_string(frames);
        execl(program.c_str(), program.c_str(), "--render", "--bench", "--size", size.c_str(),
              "--frames", count.c_str(), "--dt", "0.04", "--seed", "7", nullptr);
        // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
        // unflushed, and the non-zero code makes the parent count a failed run.
        _exit(127);
    }
    // The parent's copy of the write end has to go, or read() would never report end of file.
    close(out[1]);
    std::string output;
    char buffer[512];
    // The pipe is drained before the child is waited for: a child blocked on a full pipe would
    // never exit.
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    Sample s;
    s.initMs = Field(output, "Scene::Init");
    s.fps = Field(output, "frames/second");
    s.rssKb = usage.ru_maxrss;
    // A missing field is -1 here. Zero is accepted for the start-up time but not for the rate.
    if (s.initMs < 0 || s.fps <= 0) return std::nullopt;
    return s;
}

// 120 against a base of 100 gives " (1.20x)". Above 1 is better for the frame rate, worse for time
// and memory.
std::string Ratio(double value, double base) {
    if (base <= 0) return "";
    char text[32];
    std::snprintf(text, sizeof text, " (%.2fx)", value / base);
    return text;
}

int Usage() {
    std::fputs("usage: FrameRate [--rounds N] [--frames N] [--size WxH] [PROGRAM...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    int frames = 200;
    std::string size = "1280x720";
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--rounds" || arg == "--frames" || arg == "--size") && i + 1 < argc) {
            const char* value = argv[++i];
            if (arg == "--size") {
                size = value;
            } else {
                // atoi gives 0 for text that is no number, so that is refused along with zero and
                // negative counts.
                const int n = std::atoi(value);
                if (n < 1) return Usage();
                (arg == "--rounds" ? rounds : frames) = n;
            }
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            // execl searches no PATH, so a bare name is taken relative to the current directory.
            programs.push_back(fs::absolute(arg).string());
        }
    }
    if (programs.empty()) programs.push_back(QUORVANE_PROGRAM);

    char pattern[] = "/tmp/framerate.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;

    int failed = 0;
    for (const Setup& setup : kSetups) {
        const std::string home = MakeConfigHome(root, setup);
        // At least one frame: --frames 5 with a share of 0.1 would otherwise truncate to 0.
        const int count = std::max(1, static_cast<int>(frames * setup.frameShare));
        std::vector<Best> best(programs.size());
        for (int round = 0; round < rounds; ++round) {
            for (size_t p = 0; p < programs.size(); ++p) {
                const std::optional<Sample> s = RunOnce(programs[p], home, count, size);
                Best& b = best[p];
                if (!s) {
                    ++b.failures;
                    continue;
                }
                // Each figure is picked on its own, so one program's report may mix rounds:
                // highest rate, shortest start-up, but the largest memory peak.
                if (!b.fps || s->fps > *b.fps) b.fps = s->fps;
                if (!b.initMs || s->initMs < *b.initMs) b.initMs = s->initMs;
                if (s->rssKb > b.rssKb) b.rssKb = s->rssKb;
            }
        }
        std::printf("%s, %s, %d frames, best of %d rounds\n", setup.name, size.c_str(), count,
                    rounds);
        const Best& base = best[0];
        for (size_t p = 0; p < programs.size(); ++p) {
            const Best& b = best[p];
            std::printf("  %s\n", programs[p].c_str());
            // RunOnce delivers rate and start-up time together, so a set fps also covers reading
            // initMs below.
            if (!b.fps) {
                std::printf("    every run failed\n");
                ++failed;
                continue;
            }
            // No ratio for the first program itself, nor for the others when its own runs all
            // failed.
            const bool compared = p > 0 && base.fps;
            std::printf("    frames/second : %8.2f%s\n", *b.fps,
                        compared ? Ratio(*b.fps, *base.fps).c_str() : "");
            std::printf("    Scene::Init   : %8.1f ms%s\n", *b.initMs,
                        compared ? Ratio(*b.initMs, *base.initMs).c_str() : "");
            std::printf("    peak resident : %8.1f MB%s\n", b.rssKb / 1024.0,
                        compared ? Ratio(static_cast<double>(b.rssKb), base.rssKb).c_str() : "");
            if (b.failures) std::printf("    failed runs   : %d\n", b.failures);
        }
        std::fflush(stdout);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    // `failed` counts programs without a single good run in a setup; scattered failures still end
    // in 0.
    return failed ? 1 : 0;
}
