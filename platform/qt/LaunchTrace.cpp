#include "platform/qt/LaunchTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace launch_trace {
namespace {
std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
}

void MarkStart() { start = std::chrono::steady_clock::now(); }

void FirstFramePresented() {
    const char* flag = std::getenv("QUORVANE_TRACE_FIRST_FRAME");
    if (!flag || std::strcmp(flag, "1") != 0) return;
    using namespace std::chrono;
    const auto sinceMain = duration_cast<microseconds>(steady_clock::now() - start).count();
    const auto wall = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "quorvane: first frame presented at %lld.%06lld (%.1f ms after main)\n",
                 static_cast<long long>(wall / 1000000), static_cast<long long>(wall % 1000000),
                 sinceMain / 1000.0);
}

}  // namespace launch_trace
