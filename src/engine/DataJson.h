#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Designer data nests far less than this; a file that nests deeper is refused before anything walks it.
constexpr int maxDataJsonDepth = 256;

// Parses designer data (a scene, a template, the settings asset) without recursion. Malformed text, nesting
// deeper than maxDataJsonDepth and a number no double can hold ("1e999") are LoadErrors that name `file`,
// the object and the field where the parser stopped (so far as it had read them) and the line.
nlohmann::json parseDataJson(std::string_view text, const std::string& file);

} // namespace engine
