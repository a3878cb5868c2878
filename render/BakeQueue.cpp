#include "render/BakeQueue.h"

#include <system_error>
#include <utility>

#include "render/SphereBake.h"

namespace {

thread_local BakeQueue* current = nullptr;

constexpr int kMaxWaiting = 16;

}  // namespace

BakeQueue::BakeQueue() : previous(current) { current = this; }

BakeQueue::~BakeQueue() {
    current = previous;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
}

BakeQueue* BakeQueue::Current() { return current; }

void BakeQueue::Add(uint32_t name, Bake bake) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(Job{name, std::move(bake), {}, {}, false});
    }
    if (!worker.joinable()) {
        try {
            worker = std::thread(&BakeQueue::Work, this);
        } catch (const std::system_error&) {
            // No thread to be had: the uploads bake what they need themselves.
        }
    }
    changed.notify_all();
}

void BakeQueue::Run(Job& job, std::unique_lock<std::mutex>& lock) {
    // Taken out of the job first, so no other thread can run it too.
    Bake bake = std::move(job.bake);
    job.bake = nullptr;
    lock.unlock();
    std::vector<uint8_t> texels;
    std::exception_ptr error;
    try {
        texels = bake();
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    // Only the front is ever removed, and only once done, so job still stands.
    job.texels = std::move(texels);
    job.error = error;
    job.done = true;
    changed.notify_all();
}

BakeQueue::Job* BakeQueue::FirstWaiting() {
    for (Job& job : jobs)
        if (!job.done && job.bake) return &job;
    return nullptr;
}

void BakeQueue::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        Job* next = nullptr;
        changed.wait(lock, [&] {
            if (stopping) return true;
            // Baked texels wait for their upload; with many balls they would pile up.
            int baked = 0;
            for (const Job& job : jobs)
                if (job.done) ++baked;
            next = baked < kMaxWaiting ? FirstWaiting() : nullptr;
            return next != nullptr;
        });
        if (stopping) return;
        Run(*next, lock);
    }
}

void BakeQueue::UploadFront(std::unique_lock<std::mutex>& lock) {
    Job& job = jobs.front();
    // The front first, then later ones while the worker is busy with it: this thread
    // bakes rather than idles (and bakes everything when there is no worker).
    while (!job.done) {
        if (Job* next = FirstWaiting())
            Run(*next, lock);
        else
            changed.wait(lock);
    }
    Job taken = std::move(job);
    jobs.pop_front();
    if (taken.error) std::rethrow_exception(taken.error);
    lock.unlock();
    UploadSphereTexels(taken.name, taken.texels);
    lock.lock();
}

void BakeQueue::UploadThrough(uint32_t name) {
    std::unique_lock<std::mutex> lock(mutex);
    bool queued = false;
    for (const Job& job : jobs) queued = queued || job.name == name;
    if (!queued) return;
    for (;;) {
        const bool last = jobs.front().name == name;
        UploadFront(lock);
        if (last) return;
    }
}

void BakeQueue::UploadAll() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!jobs.empty()) UploadFront(lock);
}
