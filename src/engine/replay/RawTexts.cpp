/*
 * Rewrites the texts inside a JSON value so that they can hold arbitrary bytes and still be valid
 * UTF-8, and reverses it. Both directions share mapTexts, which rebuilds the value and applies a
 * text function to each string and key. The text functions step through the bytes with
 * characterLength, which decides what counts as a valid character, and codePoint, which tells
 * whether that character lies in the escape range.
 */
#include "engine/replay/RawTexts.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

namespace {

constexpr char32_t firstEscape = 0xF780;
constexpr char32_t lastEscape = 0xF7FF;

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 character at text[at], or 0 when the byte there starts none.
std::size_t characterLength(std::string_view text, std::size_t at) {
    // `at` must lie inside the text, as byte(0) is read unchecked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // encode a surrogate (U+D800 and up).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // The size is tested first, so a character cut off by the end of the text is refused before
    // its missing bytes are read.
    if (at + length > text.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!continuation(byte(i)))
            return 0;
    return length;
}

// Expects one whole character as measured by characterLength; the bits are not checked again.
char32_t codePoint(std::string_view character) {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(character[i]));
    };
    switch (character.size()) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// `byte` must be 0x80 or more, or the point falls below the escape range. 0xC3 becomes U+F7C3,
// written EF 9F 83.
void appendEscape(std::string& out, unsigned char byte) {
    // U+F780..U+F7FF in UTF-8: EF 9E 80 .. EF 9F BF.
    const char32_t point = firstEscape + (byte - 0x80u);
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
}

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        const std::string_view character = text.substr(at, length ? length : 1);
        const char32_t point = length ? codePoint(character) : 0;
        // A character already in the escape range is escaped byte by byte, or unescaping would
        // take it for an escape: U+F780 (EF 9E 80) becomes U+F7EF U+F79E U+F780. ASCII never gets
        // here, so appendEscape's precondition holds.
        if (length && (point < firstEscape || point > lastEscape))
            out += character;
        else
            for (const char byte : character)
                appendEscape(out, static_cast<unsigned char>(byte));
        at += character.size();
    }
    return out;
}

std::string unescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // A byte that starts no character counts as one long, so it is copied as it is and the
        // loop moves on.
        const std::size_t length = std::max<std::size_t>(characterLength(text, at), 1);
        const std::string_view character = text.substr(at, length);
        const char32_t point = codePoint(character);
        if (length == 3 && point >= firstEscape && point <= lastEscape)
            out += static_cast<char>(point - firstEscape + 0x80);
        else
            out += character;
        at += length;
    }
    return out;
}

// Works on a copy and calls itself for nested values; numbers, booleans and null come back
// unchanged.
nlohmann::json mapTexts(const nlohmann::json& value, std::string (*change)(std::string_view)) {
    if (value.is_string())
        return change(value.get_ref<const std::string&>());
    if (value.is_array()) {
        nlohmann::json items = nlohmann::json::array();
        for (const nlohmann::json& item : value)
            items.push_back(mapTexts(item, change));
        return items;
    }
    if (value.is_object()) {
        nlohmann::json members = nlohmann::json::object();
        for (const auto& [key, item] : value.items())
            members[change(key)] = mapTexts(item, change);
        return members;
    }
    return value;
}

} // namespace

nlohmann::json escapeTexts(const nlohmann::json& value) { return mapTexts(value, escapeText); }

nlohmann::json unescapeTexts(const nlohmann::json& value) { return mapTexts(value, unescapeText); }

} // namespace engine
