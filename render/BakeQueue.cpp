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

void BakeQueue::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        Job* next = nullptr;
        changed.wait(lock, [&] {
            if (stopping) return true;
            // Baked texels wait for their upload; with many balls they would pile up.
            int waiting = 0;
            for (Job& job : jobs) {
                if (job.done && ++waiting >= kMaxWaiting) return false;
                if (!job.done && job.bake) {
                    next = &job;
                    return true;
                }
            }
            return false;
        });
        if (stopping) return;
        // Taken out of the job, so an upload that bakes for itself never runs it twice.
        Bake bake = std::move(next->bake);
        next->bake = nullptr;
        lock.unlock();
        std::vector<uint8_t> texels;
        std::exception_ptr error;
        try {
            texels = bake();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // Only the front is ever removed, and only once done, so next still stands.
        next->texels = std::move(texels);
        next->error = error;
        next->done = true;
        changed.notify_all();
    }
}

void BakeQueue::UploadFront(std::unique_lock<std::mutex>& lock) {
    Job& job = jobs.front();
    if (!job.done && job.bake) {
        // Not started (no worker, or still busy with an earlier one): bake it here.
        Bake bake = std::move(job.bake);
        job.bake = nullptr;
        lock.unlock();
        try {
            job.texels = bake();
        } catch (...) {
            job.error = std::current_exception();
        }
        lock.lock();
        job.done = true;
    }
    changed.wait(lock, [&] { return job.done; });
    Job taken = std::move(job);
    jobs.pop_front();
    lock.unlock();
    if (taken.error) {
        lock.lock();
        std::rethrow_exception(taken.error);
    }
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
