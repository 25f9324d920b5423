#pragma once

#include "Referee.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <memory>
#include <thread>
#include <vector>

namespace server {

class Match;

// The threads the matches run on, apart from the network's. A match lives on one of them from its start to
// its end: the game's rules keep their runtime per thread, made, stepped and destroyed there, and a shot
// simulated there never holds up a socket.
class MatchThreads {
public:
    // One of the threads, with what only code running on it may touch.
    struct Thread {
        boost::asio::io_context context;
        RefereeFactory referees;                   // made on this thread by the source
        std::vector<std::weak_ptr<Match>> matches; // begun here; their referees go when the thread stops
        std::thread runner;
    };

    // Starts `count` threads; each calls `source` once to make its referees' factory.
    MatchThreads(int count, RefereeSource source);
    ~MatchThreads();

    MatchThreads(const MatchThreads&) = delete;
    MatchThreads& operator=(const MatchThreads&) = delete;

    // The thread for a new match, each in turn; any thread may ask.
    Thread& next();
    // Stops every thread once its referees are gone; what was queued there is not run.
    void stop();

private:
    std::vector<std::unique_ptr<Thread>> threads;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> keepRunning;
    std::atomic<unsigned> turn{0};
};

} // namespace server
