/*
 * Builds each reply as a JSON value and returns its text, keeping nothing between calls.
 */
#include "ApiReplies.h"

#include <nlohmann/json.hpp>

#ifndef LONGDRAW_VERSION
#define LONGDRAW_VERSION "unknown"
#endif

namespace server::replies {

std::string health(const ServerCounters& counters) {
    // Each counter is loaded on its own, so the two numbers may come from slightly different
    // moments.
    return nlohmann::json{{"status", "ok"},
                          {"version", LONGDRAW_VERSION},
                          {"matches", counters.matchesInPlay.load()},
                          {"playersOnline", counters.playersOnline.load()}}
        .dump();
}

std::string leaderboard(const std::vector<LeaderboardRow>& rows) {
    // Made an array from the start, so no rows give [] and not null.
    auto list = nlohmann::json::array();
    for (const auto& row : rows)
        list.push_back(
            {{"name", row.name}, {"wins", row.wins}, {"losses", row.losses}, {"rating", row.rating}});
    return list.dump();
}

std::string failure(const std::string& message) { return nlohmann::json{{"error", message}}.dump(); }

} // namespace server::replies
