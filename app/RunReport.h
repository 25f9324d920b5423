#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

struct RunFacts {
    std::uint64_t frames = 0;
    // Of them, those drawn for someone to see: every one in a window, the one saved in a headless run with
    // a screenshot, none in one without.
    std::uint64_t framesDrawn = 0;
    // Every visible UI text with the name of its object.
    std::vector<std::pair<std::string, std::string>> texts;
    // An online run's match, connection and result (OnlineRun::report); null for any other run.
    nlohmann::json online;
};

// Writes what a scripted run ended with, as JSON: the active scene, the time since it loaded, the frames
// run and drawn, every value of the player's settings store, the keys whose values the store could not save
// (empty when all are saved) and the visible texts; after a playback, "replay" holds its own store's values
// and how it went its own way (null when it played as recorded); an online run's "online" section. False
// (and a log line) when it cannot be written whole.
bool writeRunReport(const std::filesystem::path& file, engine::Runtime& runtime, const RunFacts& facts);
