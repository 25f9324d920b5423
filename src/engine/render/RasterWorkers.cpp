/*
 * Worker threads sleep on one condition variable and take jobs from the front of a queue that,
 * like the stop flag, is touched only under the mutex.
 */
#include "engine/render/RasterWorkers.h"

#include <algorithm>
#include <system_error>

namespace engine {

RasterWorkers::RasterWorkers(unsigned count) {
#ifndef __EMSCRIPTEN__
    try {
        for (unsigned i = 0; i < count; ++i)
            threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: run() then does the work itself.
    }
#else
    (void)count;
#endif
}

RasterWorkers::~RasterWorkers() {
    {
        // Without the lock, a worker about to sleep could miss the wake-up, and join() would wait
        // for ever.
        const std::lock_guard lock{guard};
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void RasterWorkers::run(std::function<void()> job) {
    if (threads.empty()) {
        job();
        return;
    }
    {
        const std::lock_guard lock{guard};
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

unsigned RasterWorkers::suitableThreads() {
    // Zero when the count is unknown, which gives one thread.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

void RasterWorkers::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock{guard};
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping)
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs with the lock released, so other workers can take jobs and run() can queue more.
        job();
    }
}

} // namespace engine
