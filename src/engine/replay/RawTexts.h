#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// A JSON file holds UTF-8 texts only, while a settings text (one given on the command line, say) may be any
// bytes. escapeTexts makes every text and key of `value` valid UTF-8 and unescapeTexts gives the bytes back,
// whatever they were: a byte that is not part of a valid character becomes U+F780 + (byte - 0x80), and the
// private characters U+F780..U+F7FF, should a text hold them, are written as their three bytes so escaped.
nlohmann::json escapeTexts(const nlohmann::json& value);
nlohmann::json unescapeTexts(const nlohmann::json& value);

} // namespace engine
