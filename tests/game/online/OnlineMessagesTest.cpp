/*
 * Checks both directions of the online protocol's text: the reader that turns a server's JSON into
 * a typed message or a reason for refusing it, and the builders of hello, join and launch, whose
 * output is parsed again to compare fields. The rule for player names is checked on its own. The
 * tests share no changing state, only the sample shot.
 */
#include "game/online/OnlineMessages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace online;

const std::string shot =
    R"({"type":"shot","side":1,"weapon":"axe","angle":45,"power":70,"wind":-1.5,)"
    R"("outcome":{"zone":"head","damage":40,"landing":[3.5,-1]},"health":[60,100],"positions":[[-20,0],[20,0]]})";

// A message and a fragment its refusal must contain; the wording around the fragment is free to
// change.
struct Refused {
    const char* message;
    const char* whyPart;
};

TEST(OnlineMessages, RefusesWhatTheProtocolDoesNotSay) {
    // The cases go from broken JSON to single wrong fields. A side of 0.5 must be refused and not
    // cut down to 0, and a wind of 1e300 is a valid JSON number yet too large for a float. The
    // laser shot and the one with power 170 also have an empty outcome, so they hold the reader to
    // reporting weapon and power before it looks at the outcome.
    const Refused cases[] = {
        {"", "not JSON"},
        {"{\"type\":\"turn\"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"side":0})", "no \"type\""},
        {R"({"type":7})", "no \"type\""},
        {R"({"type":"hit","damage":100})", "\"hit\" is not one the game knows"},
        {R"({"type":"welcome","playerId":"abc","token":"0123456789abcdef0123456789abcdef"})", "playerId"},
        {R"({"type":"welcome","playerId":"0123456789abcdef0123456789abcdef",)"
         R"("token":"0123456789abcdef0123456789abcdef","secret":"0123"})",
         "secret"},
        {R"({"type":"waiting","code":"abc123"})", "six letters"},
        {R"({"type":"turn","side":2,"round":1,"wind":0,"seconds":30})", "\"side\" is not 0 or 1"},
        {R"({"type":"turn","side":0.5,"round":1,"wind":0,"seconds":30})", "\"side\" is not 0 or 1"},
        {R"({"type":"turn","side":0,"round":1,"wind":"strong","seconds":30})", "\"wind\" is not a number"},
        {R"({"type":"turn","side":0,"round":1,"wind":1e300,"seconds":30})", "\"wind\" is out of its range"},
        {R"({"type":"turn","side":0,"round":1,"wind":0})", "has no \"seconds\""},
        {R"({"type":"matchStart","matchId":"m1","seed":-4,"side":0,"names":["a","b"],"health":[100,100],)"
         R"("turnSeconds":30})",
         "\"seed\""},
        {R"({"type":"matchStart","matchId":"m1","seed":4,"side":0,"names":["a"],"health":[100,100],)"
         R"("turnSeconds":30})",
         "\"names\" is not a pair"},
        {R"({"type":"matchStart","matchId":"m1","seed":4,"side":0,"names":["a","\u0007"],"health":[100,100],)"
         R"("turnSeconds":30})",
         "no player's name"},
        {R"({"type":"shot","side":1,"weapon":"laser","angle":45,"power":70,"wind":0,"outcome":{},"health":[1,1],)"
         R"("positions":[[0,0],[1,1]]})",
         "\"weapon\""},
        {R"({"type":"shot","side":1,"weapon":"axe","angle":45,"power":170,"wind":0,"outcome":{},"health":[1,1],)"
         R"("positions":[[0,0],[1,1]]})",
         "\"power\" is out of its range"},
        {R"({"type":"shot","side":1,"weapon":"axe","angle":45,"power":70,"wind":0,"outcome":{"zone":"head",)"
         R"("damage":4,"landing":[1,2]},"health":[1,1],"positions":[[0,0]]})",
         "\"positions\" is not a pair"},
        {R"({"type":"shot","side":1,"weapon":"axe","angle":45,"power":70,"wind":0,"outcome":{"zone":"head",)"
         R"("damage":4,"landing":[1,2]},"health":[-1,1],"positions":[[0,0],[1,1]]})",
         "\"health\" is out of its range"},
        {R"({"type":"opponent","state":"asleep"})", "dropped, back or left"},
        {R"({"type":"matchEnd","winner":1,"reason":"luck","ratings":[1000,1000]})", "knockout or forfeit"},
        {R"({"type":"error","message":5})", "\"message\" is not a text"},
    };
    for (const Refused& refused : cases) {
        // A fresh reason for each case, so that one left by an earlier refusal cannot satisfy the
        // next check.
        std::string why;
        EXPECT_FALSE(readServerMessage(refused.message, why)) << refused.message;
        EXPECT_NE(why.find(refused.whyPart), std::string::npos) << refused.message << ": " << why;
    }
}

TEST(OnlineMessages, ReadsAShotWithItsOutcomeAndTheStateAfter) {
    std::string why;
    const auto read = readServerMessage(shot, why);
    // Stops the test here on a refusal, since the next line takes the value out of the result.
    ASSERT_TRUE(read) << why;
    const Shot& s = std::get<Shot>(*read);
    EXPECT_EQ(s.side, 1);
    EXPECT_EQ(s.weapon, "axe");
    EXPECT_FLOAT_EQ(s.angle, 45);
    EXPECT_FLOAT_EQ(s.wind, -1.5f);
    EXPECT_EQ(s.zone, "head");
    EXPECT_EQ(s.damage, 40);
    // 3.5 and -1 are exact in binary floating point, so the points can be compared for plain
    // equality.
    EXPECT_EQ(s.landing, (Point{3.5f, -1}));
    EXPECT_EQ(s.health, (std::array<int, 2>{60, 100}));
    EXPECT_EQ(s.positions[1], (Point{20, 0}));
}

TEST(OnlineMessages, ReadsAMatchStartWithALargeSeedAndLeavesUnknownFieldsAlone) {
    std::string why;
    const auto read =
        readServerMessage(R"({"type":"matchStart","matchId":"m-7","seed":18446744073709551615,)"
                          R"("side":1,"names":["Ana","Bö"],"health":[100,100],"turnSeconds":30,)"
                          R"("later":{"x":1}})",
                          why);
    ASSERT_TRUE(read) << why;
    const MatchStart& start = std::get<MatchStart>(*read);
    // This is 2^64 - 1, the largest unsigned 64-bit value. Reading the seed through a double would
    // round it to 2^64, so it has to stay an integer all the way.
    EXPECT_EQ(start.seed, 18446744073709551615ull);
    EXPECT_EQ(start.side, 1);
    EXPECT_EQ(start.names[1], "Bö");
}

TEST(OnlineMessages, NamesAreOneToSixteenPrintableCharacters) {
    // The limit counts characters, not bytes: the accented name has 12 characters but takes 17
    // bytes in UTF-8, and is valid. The last four are a delete character, a control character
    // encoded in two bytes, a byte that UTF-8 does not use, and a lead byte with nothing after it.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"A", true},
        {"Sixteen chars ok", true},
        {"Seventeen chars!!", false},
        {"Ünïcödé ñame", true},
        {"tab\there", false},
        {"\x7f", false},
        {"\xc2\x85", false},
        {"\xff", false},
        {"\xc3", false},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(validPlayerName(name), valid) << name;
}

TEST(OnlineMessages, ALaunchIsKeptToItsRangesAndAHelloLeavesOutWhatItHasNot) {
    const auto launch = nlohmann::json::parse(launchMessage("bomb", 120, 5));
    // An angle of 120 comes down to 90 and a power of 5 goes up to 15, so a launch outside the
    // ranges is moved to the nearest end and still sent.
    EXPECT_EQ(launch,
              (nlohmann::json{{"type", "launch"}, {"weapon", "bomb"}, {"angle", 90.0}, {"power", 15.0}}));
    // The secret is twice as long as the id, 64 hex digits against 32.
    const std::string id = "0123456789abcdef0123456789abcdef", secret = id + id;
    const auto hello = nlohmann::json::parse(helloMessage("Ana", id, secret, ""));
    EXPECT_EQ(hello.at("version"), 1);
    EXPECT_EQ(hello.at("secret"), secret);
    // The empty last argument is the token, and the field is left out instead of being sent empty.
    EXPECT_FALSE(hello.contains("token"));
    EXPECT_FALSE(nlohmann::json::parse(helloMessage("Ana", id, "", "")).contains("playerId"))
        << "an id without its secret proves nothing";
    EXPECT_EQ(nlohmann::json::parse(joinMessage("QWERTY")).at("code"), "QWERTY");
}

} // namespace
