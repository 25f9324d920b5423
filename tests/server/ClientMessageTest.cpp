/*
 * Feeds JSON text to readClientMessage and checks both outcomes: a message, held as a variant with
 * one struct per type, or a refusal whose exact wording is pinned. Accepted messages come first,
 * then a table of refused ones, and last the name rule, called directly through isPlayerName. No
 * server or socket takes part, so a failure here lies in reading or checking the text itself.
 */
#include "ClientMessage.h"

#include <gtest/gtest.h>

namespace {

using server::readClientMessage;

TEST(ClientMessage, ReadsEveryTypeWithItsFields) {
    const auto hello = readClientMessage(
        R"({"type":"hello","name":"Ana","version":1,"playerId":"0123456789abcdef0123456789abcdef"})");
    ASSERT_TRUE(hello.message) << hello.refusal;
    const auto& said = std::get<server::Hello>(*hello.message);
    EXPECT_EQ(said.name, "Ana");
    EXPECT_EQ(said.playerId, "0123456789abcdef0123456789abcdef");
    // Optional fields missing from the JSON stay empty and do not make the message fail.
    EXPECT_FALSE(said.token);
    EXPECT_FALSE(said.secret);

    const auto shot = readClientMessage(R"({"type":"launch","weapon":"axe","angle":90,"power":15})");
    ASSERT_TRUE(shot.message) << shot.refusal;
    const auto& launch = std::get<server::LaunchShot>(*shot.message).launch;
    EXPECT_EQ(launch.weapon, "axe");
    // 90 degrees and power 15 sit exactly on their limits, so the ranges include their ends; the
    // refusal table has the values just outside, 90.5 and 14.9.
    EXPECT_EQ(launch.angle, 90);
    EXPECT_EQ(launch.power, 15);

    EXPECT_TRUE(std::holds_alternative<server::JoinRoom>(
        *readClientMessage(R"({"type":"join","code":"QWERTY"})").message));
    // These types need no field besides the type itself, so the loop only has to build texts such
    // as {"type":"quick"}.
    for (const char* bare : {"quick", "createRoom", "rematch", "leave"})
        EXPECT_TRUE(readClientMessage(std::string{R"({"type":")"} + bare + "\"}").message) << bare;
}

TEST(ClientMessage, RefusesWhatTheProtocolDoesNotAllow) {
    // In the launch rows the fields not under test are valid, so the refusal can only come from
    // the one that is wrong or missing. Unknown fields are refused rather than skipped: a client
    // cannot slip a damage, a hit or an outcome in beside its launch.
    const std::vector<std::pair<const char*, const char*>> refused{
        {"", "the message is not JSON"},
        {R"({"type":"launch")", "the message is not JSON"},
        {R"(["launch"])", "a message is a JSON object"},
        {R"({"weapon":"arrow"})", "\"type\" must be a string"},
        {R"({"type":"shot"})", "unknown message type \"shot\""},
        {R"({"type":"launch","weapon":"arrow","angle":45,"power":50,"damage":9})",
         "unknown field \"damage\""},
        {R"({"type":"launch","weapon":"arrow","angle":45,"power":50,"hit":"head"})", "unknown field \"hit\""},
        {R"({"type":"launch","weapon":"arrow","angle":45,"power":50,"outcome":{}})",
         "unknown field \"outcome\""},
        {R"({"type":"launch","weapon":"laser","angle":45,"power":50})", "unknown weapon \"laser\""},
        {R"({"type":"launch","weapon":"arrow","angle":90.5,"power":50})",
         "\"angle\" must be between 0 and 90"},
        {R"({"type":"launch","weapon":"arrow","angle":-1,"power":50})", "\"angle\" must be between 0 and 90"},
        {R"({"type":"launch","weapon":"arrow","angle":45,"power":14.9})",
         "\"power\" must be between 15 and 100"},
        {R"({"type":"launch","weapon":"arrow","angle":"45","power":50})", "\"angle\" must be a number"},
        {R"({"type":"launch","weapon":"arrow","angle":45})", "\"power\" must be a number"},
        {R"({"type":"join","code":"abcdef"})", "a room code is six letters A-Z"},
        {R"({"type":"join","code":"ABCDEFG"})", "a room code is six letters A-Z"},
        {R"({"type":"quick","code":"ABCDEF"})", "unknown field \"code\""},
        {R"({"type":"hello","name":""})", "a name is 1 to 16 printable characters"},
        {R"({"type":"hello","name":"Ana","version":2})", "this server speaks version 1 of the protocol"},
        {R"({"type":"hello","name":"Ana","token":"ABCDEF0123456789ABCDEF0123456789"})",
         "\"token\" must be 32 lowercase hex digits"},
        {R"({"type":"hello","name":"Ana","playerId":"12"})", "\"playerId\" must be 32 lowercase hex digits"},
        {R"({"type":"hello","name":"Ana","secret":"0123456789abcdef0123456789abcdef"})",
         "\"secret\" must be 64 lowercase hex digits"},
    };
    for (const auto& [text, why] : refused) {
        const auto read = readClientMessage(text);
        EXPECT_FALSE(read.message) << text;
        EXPECT_EQ(read.refusal, why) << text;
    }
}

TEST(ClientMessage, ANameIsOneToSixteenPrintableCharacters) {
    // The limit counts characters, not bytes: sixteen x's and one two-byte letter make 18 bytes
    // but 17 characters, one too many. Broken UTF-8 is refused whatever its length. A \x escape
    // swallows each hex digit that follows it, so a new row must end the literal before going on
    // with a letter from a to f.
    const std::vector<std::pair<std::string, bool>> names{
        {"A", true},
        {"Sixteen letters!", true},
        {"Seventeen letters", false},
        {"", false},
        {"Zoë", true},
        {"\xe5\xbc\x93\xe6\x89\x8b", true},         // two characters of three bytes each
        {std::string(16, 'x') + "\xc3\xab", false}, // the seventeenth character is two bytes
        {"tab\there", false},
        {"bell\x07", false},
        {"del\x7f", false},
        {"c1\xc2\x85", false}, // U+0085, a control
        {"bad\xff", false},
        {"cut\xc3", false},
        {"over\xc0\xaf", false},     // an overlong '/'
        {"half\xed\xa0\x80", false}, // a surrogate
    };
    for (const auto& [name, allowed] : names)
        EXPECT_EQ(server::isPlayerName(name), allowed) << name;
}

} // namespace
