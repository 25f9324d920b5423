#pragma once

#include "Referee.h"

#include <atomic>
#include <chrono>

namespace server {

// What every match of one server shares: its clocks and how its rules are made.
struct MatchSettings {
    std::chrono::milliseconds turnTime{30'000};   // a turn's clock; at its end the turn passes as a miss
    std::chrono::milliseconds rejoinTime{30'000}; // how long a dropped player keeps the seat
    RefereeFactory referees;
};

// Figures of the running server for /api/health, changed from any strand.
struct ServerCounters {
    std::atomic<int> matchesInPlay{0};
    std::atomic<int> playersOnline{0};
};

} // namespace server
