#pragma once

#include "MatchSettings.h"
#include "storage/ResultStore.h"

#include <string>
#include <vector>

// The JSON bodies of the server's HTTP API.
namespace server::replies {

std::string health(const ServerCounters& counters);
std::string leaderboard(const std::vector<LeaderboardRow>& rows);
std::string failure(const std::string& message);

} // namespace server::replies
