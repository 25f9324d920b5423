/*
 * Turns the text of one client frame into a typed message or a sentence saying why it was refused.
 * readClientMessage parses the JSON, read picks a reader by the "type" field, and that reader
 * first rejects unknown fields, then checks and converts the ones it needs. A failed check
 * anywhere below throws Refused, which readClientMessage turns into the refusal, so the readers
 * need no error returns. Nothing is kept between calls.
 */
#include "ClientMessage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace server {
namespace {

using nlohmann::json;

constexpr std::size_t longestName = 16;
constexpr std::size_t idDigits = 32;
constexpr std::size_t secretDigits = 64;
constexpr std::size_t roomCodeLetters = 6;
constexpr int protocolVersion = 1;
constexpr float lowestAngle = 0, highestAngle = 90; // degrees
constexpr float weakestPower = 15, fullPower = 100; // percent
constexpr std::array weapons{"arrow", "axe", "bomb", "sword", "grenade"};

// Carries the refusal sentence up to readClientMessage. It is a type of its own, so the handler
// there catches only refusals made here and not the JSON library's exceptions.
struct Refused {
    std::string message;
};

// Every field of the message is one of `known` (besides "type").
void onlyFields(const json& message, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : message.items())
        if (key != "type" && std::find(known.begin(), known.end(), key) == known.end())
            throw Refused{"unknown field \"" + key + "\""};
}

std::string text(const json& message, const char* field) {
    const auto found = message.find(field);
    if (found == message.end() || !found->is_string())
        throw Refused{std::string{"\""} + field + "\" must be a string"};
    return found->get<std::string>();
}

float number(const json& message, const char* field, float lowest, float highest) {
    const auto found = message.find(field);
    if (found == message.end() || !found->is_number())
        throw Refused{std::string{"\""} + field + "\" must be a number"};
    const double value = found->get<double>();
    // Compared as a double, before narrowing: 90.000000001 is refused here, while as a float it
    // would round to 90 and pass. NaN would slip through both comparisons, hence isfinite.
    if (!std::isfinite(value) || value < lowest || value > highest)
        throw Refused{std::string{"\""} + field + "\" must be between " + std::to_string(int(lowest)) +
                      " and " + std::to_string(int(highest))};
    return static_cast<float>(value);
}

bool isLowerHex(std::string_view value, std::size_t digits) {
    return value.size() == digits && std::all_of(value.begin(), value.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<std::string> optionalHex(const json& message, const char* field, std::size_t digits) {
    // Only an absent field counts as not given; one that is present but null goes on to text() and
    // is refused as not a string.
    if (!message.contains(field))
        return std::nullopt;
    std::string value = text(message, field);
    if (!isLowerHex(value, digits))
        throw Refused{std::string{"\""} + field + "\" must be " + std::to_string(digits) +
                      " lowercase hex digits"};
    return value;
}

Hello readHello(const json& message) {
    onlyFields(message, {"name", "playerId", "secret", "token", "version"});
    // The version may be left out, but one that is given must equal the number 1; the string "1"
    // is refused.
    if (message.contains("version") && message["version"] != protocolVersion)
        throw Refused{"this server speaks version 1 of the protocol"};
    Hello hello{text(message, "name"), optionalHex(message, "playerId", idDigits),
                optionalHex(message, "secret", secretDigits), optionalHex(message, "token", idDigits)};
    if (!isPlayerName(hello.name))
        throw Refused{"a name is 1 to 16 printable characters"};
    return hello;
}

JoinRoom readJoin(const json& message) {
    onlyFields(message, {"code"});
    std::string code = text(message, "code");
    // The size is in bytes, which equals letters here because only A-Z passes.
    if (code.size() != roomCodeLetters ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        throw Refused{"a room code is six letters A-Z"};
    return {code};
}

LaunchShot readLaunch(const json& message) {
    onlyFields(message, {"weapon", "angle", "power"});
    std::string weapon = text(message, "weapon");
    if (std::find(weapons.begin(), weapons.end(), weapon) == weapons.end())
        throw Refused{"unknown weapon \"" + weapon + "\""};
    // Braces evaluate left to right, so when both numbers are out of range the refusal names the
    // angle.
    return {Launch{weapon, number(message, "angle", lowestAngle, highestAngle),
                   number(message, "power", weakestPower, fullPower)}};
}

// For messages that are nothing but their type: the empty list makes any other field a refusal.
template <class Message> Message readBare(const json& message) {
    onlyFields(message, {});
    return {};
}

ClientMessage read(const json& message) {
    // Comes before the type is looked up, so an array or a bare number is told what is wrong and
    // not that "type" is missing.
    if (!message.is_object())
        throw Refused{"a message is a JSON object"};
    const std::string type = text(message, "type");
    if (type == "hello")
        return readHello(message);
    if (type == "quick")
        return readBare<QuickMatch>(message);
    if (type == "createRoom")
        return readBare<CreateRoom>(message);
    if (type == "join")
        return readJoin(message);
    if (type == "launch")
        return readLaunch(message);
    if (type == "rematch")
        return readBare<Rematch>(message);
    if (type == "leave")
        return readBare<Leave>(message);
    throw Refused{"unknown message type \"" + type + "\""};
}

// The length of the UTF-8 sequence that starts with `lead`, 0 when it cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only begin overlong forms of
    // ASCII, so none of them may lead.
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

} // namespace

// Decodes the name as strict UTF-8 and counts code points, not bytes: sixteen two-byte letters
// fill 32 bytes and still pass. An empty name leaves the count at 0 and is refused.
bool isPlayerName(std::string_view name) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const std::size_t length = sequenceLength(lead);
        // Checked before the continuation bytes are read, so a sequence cut off at the end never
        // reads past the name.
        if (length == 0 || at + length > name.size())
            return false;
        // The mask keeps the lead byte's payload bits: 0x1f for length 2, 0x0f for 3, 0x07 for 4.
        // For the bytes c3 a9, 0xc3 gives 3, and then (3 << 6) | 0x29 is 0xe9.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(name[at + i]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The smallest code point that needs each length, indexed by length. The bytes e0 80 80
        // decode to 0, below 0x800, and so are overlong.
        static constexpr std::array<char32_t, 5> shortest{0, 0, 0x80, 0x800, 0x10000};
        const bool overlong = code < shortest[length];
        const bool surrogate = code >= 0xd800 && code <= 0xdfff;
        const bool control = code < 0x20 || (code >= 0x7f && code < 0xa0);
        if (overlong || surrogate || control || code > 0x10ffff)
            return false;
        at += length;
    }
    return characters >= 1 && characters <= longestName;
}

ReadMessage readClientMessage(std::string_view text) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    const json message = json::parse(text, nullptr, false);
    if (message.is_discarded())
        return {std::nullopt, "the message is not JSON"};
    try {
        return {read(message), {}};
    } catch (const Refused& refused) {
        return {std::nullopt, refused.message};
    }
}

} // namespace server
