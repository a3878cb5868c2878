#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Bakes sphere textures on a worker thread while the caller goes on with its own GL work
// (the start-up console). A texture takes its name when its bake is queued and its texels
// when an upload reaches it, in the order queued, so the names and the GL state left
// behind are those of baking on the spot. While a queue lives, the texture makers of the
// thread that made it queue their bakes here.
class BakeQueue {
public:
    using Bake = std::function<std::vector<uint8_t>()>;

    BakeQueue();
    // Waits for the bake in progress; bakes not uploaded by then are dropped.
    ~BakeQueue();
    BakeQueue(const BakeQueue&) = delete;
    BakeQueue& operator=(const BakeQueue&) = delete;

    // The queue in force on this thread, or null: bakes then run on the spot.
    static BakeQueue* Current();

    void Add(uint32_t name, Bake bake);
    // Uploads, in order, every bake queued up to and including the one for this texture
    // name; nothing when it has none queued. A bake's exception is rethrown here.
    void UploadThrough(uint32_t name);
    void UploadAll();

private:
    struct Job {
        uint32_t name = 0;
        Bake bake;
        std::vector<uint8_t> texels;
        std::exception_ptr error;
        bool done = false;
    };

    void Work();
    // Bakes one job with the lock released; the lock is held on entry and on return.
    void Run(Job& job, std::unique_lock<std::mutex>& lock);
    Job* FirstWaiting();  // the first job nobody has started, or null
    void UploadFront(std::unique_lock<std::mutex>& lock);

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;  // in queued order; the worker bakes the first not done
    bool stopping = false;
    std::thread worker;
    BakeQueue* previous = nullptr;
};
