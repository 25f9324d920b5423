#pragma once

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

// A replay file's body, to change a field as a hand or a damaged disk might...
inline nlohmann::json replayBody(const std::string& file) {
    return nlohmann::json::parse(nlohmann::json::parse(file).at("recording").get<std::string>());
}

// ...and the file again, with a checksum that matches, so only the change itself is refused.
inline std::string sealedReplay(const nlohmann::json& body) {
    const std::string text = body.dump();
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(hash));
    return nlohmann::json{{"checksum", checksum}, {"recording", text}}.dump() + "\n";
}
