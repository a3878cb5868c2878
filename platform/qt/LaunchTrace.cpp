/*
 * Prints launch and frame times to stderr when environment variables ask for them. The launch
 * marks go through Trace, which measures from the moment MarkStart last set; the frame marks go
 * through TraceFrame, which prints plain steady-clock microseconds.
 */
#include "platform/qt/LaunchTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace launch_trace {
namespace {
std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

void Trace(const char* variable, const char* what) {
    const char* flag = std::getenv(variable);
    if (!flag || std::strcmp(flag, "1") != 0) return;
    using namespace std::chrono;
    // The steady clock gives the interval, which clock adjustments cannot distort; the system
    // clock gives a time other programs can compare with. A wall value of 12000005 prints as
    // 12.000005.
    const auto sinceMain = duration_cast<microseconds>(steady_clock::now() - start).count();
    const auto wall = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "quorvane: %s at %lld.%06lld (%.1f ms after main)\n", what,
                 static_cast<long long>(wall / 1000000), static_cast<long long>(wall % 1000000),
                 sinceMain / 1000.0);
}

}  // namespace

void MarkStart() { start = std::chrono::steady_clock::now(); }

void FirstFramePresented() { Trace("QUORVANE_TRACE_FIRST_FRAME", "first frame presented"); }

void SceneBuilt() { Trace("QUORVANE_TRACE_SCENE_BUILT", "scene built"); }

namespace {

void TraceFrame(const char* what) {
    // The variable is read once, at the first frame mark, so later frames cost only a test.
    static const bool enabled = [] {
        const char* flag = std::getenv("QUORVANE_TRACE_FRAMES");
        return flag && std::strcmp(flag, "1") == 0;
    }();
    if (!enabled) return;
    using namespace std::chrono;
    const auto now = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "quorvane: frame %s at %lld\n", what, static_cast<long long>(now));
}

}  // namespace

void FrameStarted() { TraceFrame("started"); }

void FramePresented() { TraceFrame("presented"); }

}  // namespace launch_trace
