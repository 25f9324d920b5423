/*
 * Turns each text from the game server into one checked struct, and builds the texts the client
 * sends back. readServerMessage() parses the JSON, picks a reader by the message's "type", and the
 * reader takes its fields through small helpers that check kind and range. A helper that finds a
 * bad field throws BadField, which readServerMessage() catches and turns into the reason it hands
 * back, so a message is read whole or not at all. The validators also serve the session, which
 * checks the stored id and secret with them.
 */
#include "game/online/OnlineMessages.h"

#include "platform/OnlineSocket.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace online {

namespace {

using nlohmann::json;

// Far beyond what a match holds: numbers past these are a broken or hostile server.
constexpr double maxHealth = 100'000;
constexpr double maxRound = 1'000'000;
constexpr double maxWind = 1'000;
constexpr double maxClockSeconds = 3'600;
constexpr double maxCoordinate = 100'000;
constexpr double maxRating = 100'000;
constexpr std::size_t maxTextBytes = 512;

// A field that is not as the protocol says; what() names it.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the message, so the message must outlive what is read from it.
const json& field(const json& message, const char* name) {
    const auto found = message.find(name);
    if (found == message.end())
        throw BadField(std::string{"has no \""} + name + "\"");
    return *found;
}

// Both bounds are inclusive. They also keep the later narrowing to int or float within what those
// types hold. The name serves only the error text.
double number(const json& value, const std::string& name, double low, double high) {
    if (!value.is_number())
        throw BadField("\"" + name + "\" is not a number");
    const double read = value.get<double>();
    if (!std::isfinite(read) || read < low || read > high)
        throw BadField("\"" + name + "\" is out of its range");
    return read;
}

double numberField(const json& message, const char* name, double low, double high) {
    return number(field(message, name), name, low, high);
}

// The range is checked before rounding: with a low bound of 1, 0.5 is refused rather than rounded
// up to 1, while 29.6 is taken as 30.
int whole(const json& message, const char* name, double low, double high) {
    return static_cast<int>(std::lround(numberField(message, name, low, high)));
}

// Stricter than whole(): a side written as 1.0 or 0.4 is refused, not rounded, because a wrong
// side would swap the players.
int side(const json& message, const char* name = "side") {
    const json& value = field(message, name);
    if (!value.is_number_integer() || (value.get<std::int64_t>() != 0 && value.get<std::int64_t>() != 1))
        throw BadField(std::string{"\""} + name + "\" is not 0 or 1");
    return value.get<int>();
}

// The limit counts bytes, not characters, so accented text reaches it sooner.
std::string text(const json& message, const char* name, std::size_t maxBytes = maxTextBytes) {
    const json& value = field(message, name);
    if (!value.is_string())
        throw BadField(std::string{"\""} + name + "\" is not a text");
    std::string read = value.get<std::string>();
    if (read.size() > maxBytes)
        throw BadField(std::string{"\""} + name + "\" is too long");
    return read;
}

std::string hexId(const json& message, const char* name) {
    std::string read = text(message, name);
    if (!validHexId(read))
        throw BadField(std::string{"\""} + name + "\" is not 32 hexadecimal digits");
    return read;
}

// Checks the shape only; each caller checks the two entries itself.
const json& pair(const json& message, const char* name) {
    const json& value = field(message, name);
    if (!value.is_array() || value.size() != 2)
        throw BadField(std::string{"\""} + name + "\" is not a pair");
    return value;
}

// Entries are in side order, left then right, and neither may be below 0.
std::array<int, 2> wholePair(const json& message, const char* name, double high) {
    const json& both = pair(message, name);
    return {static_cast<int>(std::lround(number(both[0], name, 0, high))),
            static_cast<int>(std::lround(number(both[1], name, 0, high)))};
}

// Takes the value itself rather than a field's name, so that it can also read the points nested
// inside "positions".
Point point(const json& value, const std::string& name) {
    if (!value.is_array() || value.size() != 2)
        throw BadField("\"" + name + "\" is not a point [x, y]");
    return {static_cast<float>(number(value[0], name, -maxCoordinate, maxCoordinate)),
            static_cast<float>(number(value[1], name, -maxCoordinate, maxCoordinate))};
}

// The secret may be absent, but a malformed one refuses the whole message: the session writes it
// to the settings store as it comes.
Welcome welcome(const json& m) {
    Welcome read{hexId(m, "playerId"), hexId(m, "token"), std::nullopt};
    if (m.contains("secret")) {
        read.secret = text(m, "secret");
        if (!validPlayerSecret(*read.secret))
            throw BadField("\"secret\" is not 64 hexadecimal digits");
    }
    return read;
}

// Without a code both texts stay empty, which the session reads as a quick match's wait.
Waiting waiting(const json& m) {
    Waiting read;
    if (m.contains("code")) {
        read.code = text(m, "code");
        if (!validRoomCode(read.code))
            throw BadField("\"code\" is not six letters A to Z");
        // A missing link is accepted and left empty; a link without a code is not looked at.
        read.link = m.contains("link") ? text(m, "link") : "";
    }
    return read;
}

MatchStart matchStart(const json& m) {
    MatchStart read;
    // At most 64 bytes of visible ASCII without spaces, as the id is written into the log and
    // compared to recognise a match after a reconnection.
    read.matchId = text(m, "matchId", 64);
    if (read.matchId.empty() ||
        !std::all_of(read.matchId.begin(), read.matchId.end(), [](char c) { return c > ' ' && c < 0x7f; }))
        throw BadField("\"matchId\" is not a printable name");
    // The seed does not go through number(), whose double holds every whole number only up to
    // 2^53: 9007199254740993 would come out as 9007199254740992, and the match would start from
    // another seed.
    const json& seed = field(m, "seed");
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        throw BadField("\"seed\" is not a whole number of at least 0");
    read.seed = seed.get<std::uint64_t>();
    read.side = side(m);
    const json& names = pair(m, "names");
    // The names follow the rule the player's own name does, and the type is checked first so that
    // a wrong one is reported as a bad field.
    for (std::size_t i = 0; i < 2; ++i) {
        if (!names[i].is_string() || !validPlayerName(names[i].get<std::string>()))
            throw BadField("\"names\" holds no player's name");
        read.names[i] = names[i].get<std::string>();
    }
    read.health = wholePair(m, "health", maxHealth);
    read.turnSeconds = whole(m, "turnSeconds", 1, maxClockSeconds);
    return read;
}

// The values fill Turn in the order its fields are declared, so reordering that struct means
// reordering these too. The seconds may be 0, unlike a match's turnSeconds, which start at 1.
Turn turn(const json& m) {
    return {side(m), whole(m, "round", 0, maxRound),
            static_cast<float>(numberField(m, "wind", -maxWind, maxWind)),
            static_cast<float>(numberField(m, "seconds", 0, maxClockSeconds))};
}

Shot shot(const json& m) {
    Shot read;
    read.side = side(m);
    // The match is exact, so "Axe" is refused where "axe" is taken.
    read.weapon = text(m, "weapon");
    if (std::find(weaponNames.begin(), weaponNames.end(), read.weapon) == weaponNames.end())
        throw BadField("\"weapon\" is not a weapon of the game");
    // Angle and power have the same limits launchMessage() clamps to.
    read.angle = static_cast<float>(numberField(m, "angle", minLaunchAngle, maxLaunchAngle));
    read.power = static_cast<float>(numberField(m, "power", minLaunchPower, maxLaunchPower));
    read.wind = static_cast<float>(numberField(m, "wind", -maxWind, maxWind));
    // Zone, damage and landing sit inside "outcome", while health and positions belong to the
    // message itself. The outcome has to be an object before fields are looked up in it.
    const json& outcome = field(m, "outcome");
    if (!outcome.is_object())
        throw BadField("\"outcome\" is not an object");
    read.zone = text(outcome, "zone");
    if (read.zone != "head" && read.zone != "body" && read.zone != "leg" && read.zone != "miss")
        throw BadField("\"zone\" is not head, body, leg or miss");
    read.damage = whole(outcome, "damage", 0, maxHealth);
    read.landing = point(field(outcome, "landing"), "landing");
    read.health = wholePair(m, "health", maxHealth);
    const json& positions = pair(m, "positions");
    read.positions = {point(positions[0], "positions"), point(positions[1], "positions")};
    return read;
}

Opponent opponent(const json& m) {
    const std::string state = text(m, "state");
    if (state == "dropped")
        return {Opponent::State::Dropped};
    if (state == "back")
        return {Opponent::State::Back};
    if (state == "left")
        return {Opponent::State::Left};
    throw BadField("\"state\" is not dropped, back or left");
}

MatchEnd matchEnd(const json& m) {
    MatchEnd read{side(m, "winner"), text(m, "reason"), {}};
    if (read.reason != "knockout" && read.reason != "forfeit")
        throw BadField("\"reason\" is not knockout or forfeit");
    // Ratings may be negative, and halves round away from zero: -12.5 becomes -13.
    const json& ratings = pair(m, "ratings");
    read.ratings = {static_cast<int>(std::lround(number(ratings[0], "ratings", -maxRating, maxRating))),
                    static_cast<int>(std::lround(number(ratings[1], "ratings", -maxRating, maxRating)))};
    return read;
}

// Does not use text(), whose limit would refuse a long message. The 200 bytes kept have their
// control characters escaped, ready for the log.
ServerError serverError(const json& m) {
    // A long explanation is cut rather than lost.
    const json& value = field(m, "message");
    if (!value.is_string())
        throw BadField("\"message\" is not a text");
    return {excerpt(value.get<std::string>(), 200)};
}

// The address goes through the socket's own parser here, because the session connects to it
// without another check. The parser's reason becomes part of the error.
Redirect redirect(const json& m) {
    Redirect read{text(m, "url"), text(m, "code")};
    std::string why;
    if (!platform::parseSocketUrl(read.url, why))
        throw BadField("\"url\": " + why);
    if (!validRoomCode(read.code))
        throw BadField("\"code\" is not six letters A to Z");
    return read;
}

using Reader = std::function<ServerMessage(const json&)>;

// Built on the first call and kept, so iterators from separate calls belong to the same map. A new
// message type needs a struct in ServerMessage, a reader, an entry here and a handle() in the
// session.
const std::map<std::string, Reader, std::less<>>& readers() {
    static const std::map<std::string, Reader, std::less<>> byType{
        {"welcome", welcome},
        {"waiting", waiting},
        {"matchStart", matchStart},
        {"turn", turn},
        {"shot", shot},
        {"timeout", [](const json& m) { return Timeout{side(m)}; }},
        {"opponent", opponent},
        {"matchEnd", matchEnd},
        {"error", serverError},
        {"redirect", redirect},
    };
    return byType;
}

// Compact output on one line. Bytes that are not valid UTF-8 are replaced by U+FFFD, where the
// default would throw.
std::string dumped(const json& message) {
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

std::optional<ServerMessage> readServerMessage(std::string_view text, std::string& why) {
    // With exceptions turned off, broken JSON gives a discarded value instead of a throw.
    const json message = json::parse(text, nullptr, false);
    if (message.is_discarded()) {
        why = "it is not JSON";
        return std::nullopt;
    }
    if (!message.is_object()) {
        why = "it is not a JSON object";
        return std::nullopt;
    }
    const auto type = message.find("type");
    if (type == message.end() || !type->is_string()) {
        why = "it has no \"type\"";
        return std::nullopt;
    }
    const auto reader = readers().find(type->get<std::string>());
    if (reader == readers().end()) {
        // The type is the server's own text, so it is cut to 40 bytes and escaped before it
        // reaches a log line.
        why = "its type \"" + excerpt(type->get<std::string>(), 40) + "\" is not one the game knows";
        return std::nullopt;
    }
    // The reader's type and the BadField text join into one phrase, such as: its turn has no
    // "wind". The second catch covers conversions the JSON library itself refuses.
    try {
        return reader->second(message);
    } catch (const BadField& bad) {
        why = "its " + reader->first + " " + bad.what();
    } catch (const json::exception& bad) {
        why = "its " + reader->first + " cannot be read (" + bad.what() + ")";
    }
    return std::nullopt;
}

// Steps through the name one UTF-8 character at a time, taking the length from the lead byte's top
// bits: 0xc3 starts a pair. Characters are counted, not bytes, so sixteen two-byte letters (32
// bytes) pass. An empty name counts 0 and is refused.
bool validPlayerName(std::string_view name) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        // Length 0 means a byte that cannot start a character, such as a stray continuation byte.
        // Refusing a character cut off by the end of the name keeps the loop below from reading
        // past it.
        if (length == 0 || at + length > name.size() || (length == 1 && (lead < 0x20 || lead == 0x7f)))
            return false;
        // Every byte after the lead must have 10 as its top two bits.
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(name[at + i]) >> 6) != 0x2)
                return false;
        // The C1 control characters, U+0080 to U+009F.
        if (length == 2 && lead == 0xc2 && static_cast<unsigned char>(name[at + 1]) < 0xa0)
            return false;
        at += length;
    }
    return characters >= 1 && characters <= 16;
}

bool validRoomCode(std::string_view code) {
    return code.size() == 6 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

namespace {

// Capitals are refused, so an id has one spelling only.
bool lowerHex(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

bool validHexId(std::string_view id) { return lowerHex(id, 32); }
bool validPlayerSecret(std::string_view secret) { return lowerHex(secret, 64); }

std::string helloMessage(const std::string& name, const std::string& playerId, const std::string& secret,
                         const std::string& token) {
    json hello{{"type", "hello"}, {"name", name}, {"version", 1}};
    // A new device sends just its name and version. The token goes independently of the id, once a
    // welcome has given one.
    if (!playerId.empty() && !secret.empty()) {
        hello["playerId"] = playerId;
        hello["secret"] = secret;
    }
    if (!token.empty())
        hello["token"] = token;
    return dumped(hello);
}

// Messages without outside values are fixed texts; those that carry values go through dumped(),
// which escapes them.
std::string quickMessage() { return R"({"type":"quick"})"; }
std::string createRoomMessage() { return R"({"type":"createRoom"})"; }
std::string joinMessage(const std::string& code) { return dumped({{"type", "join"}, {"code", code}}); }

// An angle of 95 is sent as 90 and a power of 10 as 15, rather than leaving the server to refuse
// the launch.
std::string launchMessage(std::string_view weapon, float angle, float power) {
    return dumped({{"type", "launch"},
                   {"weapon", weapon},
                   {"angle", std::clamp(angle, minLaunchAngle, maxLaunchAngle)},
                   {"power", std::clamp(power, minLaunchPower, maxLaunchPower)}});
}

std::string rematchMessage() { return R"({"type":"rematch"})"; }
std::string leaveMessage() { return R"({"type":"leave"})"; }

// The length counts bytes of the source, not of the result, which escapes and the closing dots can
// make longer. With length 3, the letter a, a line feed and "bcd" give a\x0ab...
std::string excerpt(std::string_view text, std::size_t length) {
    std::string cut;
    for (const char c : text.substr(0, length)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char digits[] = "0123456789abcdef";
            cut += "\\x";
            cut += digits[byte >> 4];
            cut += digits[byte & 0xf];
        } else {
            cut += c;
        }
    }
    if (text.size() > length)
        cut += "...";
    return cut;
}

} // namespace online
