#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that run jobs handed to them, in the order given, for work that needs no SDL state of
// the main thread (rasterising art). Where threads cannot be made (a browser build without them), a job
// runs inside run() instead. Destroying it waits for the jobs already begun and drops the others.
class RasterWorkers {
public:
    explicit RasterWorkers(unsigned threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // The job must not throw: it reports through what it captured (a promise).
    void run(std::function<void()> job);

    // One thread fewer than the machine has cores, at least one and at most four: the main thread goes on
    // loading the scene meanwhile.
    static unsigned suitableThreads();

private:
    void work();

    std::mutex guard;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};

} // namespace engine
