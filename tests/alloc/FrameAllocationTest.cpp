#include <execinfo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/gl/SceneFixture.h"

// Counts the allocations the program's own code makes through operator new. The GL
// driver's compiler allocates through it too (also through std::string copies linked
// into this program), so a call counts only when its two innermost callers both lie in
// this program.
extern "C" char __executable_start;
extern "C" char etext;

namespace {

std::atomic<bool> counting{false};
std::atomic<long> ownNews{0};
thread_local bool inside = false;

bool InProgram(void* address) {
    const char* p = static_cast<const char*>(address);
    return p >= &__executable_start && p < &etext;
}

void Count() {
    if (!counting.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    void* frames[4];
    // frames[0] is Count, [1] operator new, then its callers.
    if (backtrace(frames, 4) == 4 && InProgram(frames[2]) && InProgram(frames[3])) ++ownNews;
    inside = false;
}

}  // namespace

// This allocator pairs malloc with free throughout.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Steady frames with balls, bolts, lights, stars, the title and the statistics allocate
// nothing; only a frame that spawns an explosion's sparks (objects of their own) may.
TEST(FrameAllocation, SteadyFramesAllocateNothing) {
    // The first call loads the unwinder, which allocates.
    void* warm[4];
    backtrace(warm, 4);
    SceneHarness harness(160, 120, 11, [](Scene& scene) { scene.settings.showStatistics = true; });
    for (int i = 0; i < 50; ++i) {
        harness.clock.Advance(30);
        harness.scene->Render();
    }
    int checked = 0;
    long allocated = 0;
    for (int i = 0; i < 400; ++i) {
        const size_t objects = harness.scene->world.SceneObjects.size();
        harness.clock.Advance(30);
        ownNews = 0;
        counting = true;
        harness.scene->Render();
        counting = false;
        const SceneWorld& world = harness.scene->world;
        if (world.SceneObjects.size() > objects || !world.PendingObjects.empty()) continue;
        ++checked;
        allocated += ownNews;
    }
    EXPECT_GT(checked, 300) << "too few frames without new objects to judge";
    EXPECT_EQ(allocated, 0) << "allocations in " << checked << " steady frames";
}

}  // namespace
