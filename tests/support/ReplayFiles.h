#pragma once

#include "engine/replay/Recording.h"

#include <nlohmann/json.hpp>
#include <string>

// A replay file's body, to change a field as a hand or a damaged disk might...
inline nlohmann::json replayBody(const std::string& file) {
    return nlohmann::json::parse(nlohmann::json::parse(file).at("recording").get<std::string>());
}

// ...and the file again, with a checksum that matches, so only the change itself is refused.
inline std::string sealedReplay(const nlohmann::json& body) { return engine::Recording::seal(body.dump()); }
