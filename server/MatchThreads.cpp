/*
 * Runs a fixed set of threads, each with its own io_context and a referee factory made on that
 * thread.
 */
#include "MatchThreads.h"

#include "Match.h"

namespace server {

MatchThreads::MatchThreads(int count, RefereeSource source) {
    for (int made = 0; made < count; ++made) {
        auto& thread = *threads.emplace_back(std::make_unique<Thread>());
        // Without this guard, run() would return as soon as the context had no work.
        keepRunning.push_back(boost::asio::make_work_guard(thread.context));
        thread.runner = std::thread([&thread, source] {
            thread.referees = source();
            thread.context.run();
            for (const auto& begun : thread.matches)
                if (const auto match = begun.lock())
                    match->releaseReferee();
            thread.matches.clear();
            thread.referees = nullptr;
        });
    }
}

MatchThreads::~MatchThreads() { stop(); }

// Goes round the threads: with three, 0, 1, 2, then 0. There must be at least one.
MatchThreads::Thread& MatchThreads::next() { return *threads[turn++ % threads.size()]; }

void MatchThreads::stop() {
    keepRunning.clear();
    for (auto& thread : threads) {
        thread->context.stop();
        if (thread->runner.joinable())
            thread->runner.join();
    }
}

} // namespace server
