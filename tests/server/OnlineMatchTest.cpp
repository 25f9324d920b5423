#include "Duelists.h"

#include <gtest/gtest.h>

namespace {

constexpr int head = StandInReferee::headPower, miss = 20;

// Changes only the two match clocks, so a test can shorten the one it is about and keep the other
// too long to interfere.
server::ServerOptions withClocks(std::chrono::milliseconds turn, std::chrono::milliseconds rejoin) {
    auto options = testServerOptions();
    options.match.turnTime = turn;
    options.match.rejoinTime = rejoin;
    return options;
}

TEST(OnlineMatch, AQuickMatchPlaysToOneWinnerInBothClientsAndTheStore) {
    RunningServer server;
    Duelists duel{server.port()};
    EXPECT_EQ(duel.leftStart["side"], 0);
    EXPECT_EQ(duel.rightStart["side"], 1);
    EXPECT_EQ(duel.leftStart["matchId"], duel.rightStart["matchId"]);
    EXPECT_EQ(duel.leftStart["seed"], duel.rightStart["seed"]);
    EXPECT_EQ(duel.rightStart["names"], json::array({"Left", "Right"}));
    EXPECT_EQ(duel.leftStart["turnSeconds"], 30);

    // A head hit costs 50 of 100 health, so two of them end the match.
    EXPECT_EQ(duel.shoot(duel.left, head)["health"], json::array({100, 50}));
    // The turn is read before the next shot because shoot waits for "shot" and would discard it.
    // The round is still 1: it covers one turn of each side.
    const json turn = duel.right.waitFor("turn");
    EXPECT_EQ(turn["side"], 1);
    EXPECT_EQ(turn["round"], 1);
    EXPECT_EQ(duel.shoot(duel.right, miss)["outcome"]["zone"], "miss");
    const json last = duel.shoot(duel.left, head);
    EXPECT_EQ(last["health"], json::array({100, 0}));
    EXPECT_EQ(last["outcome"]["zone"], "head");

    const json leftEnd = duel.left.waitFor("matchEnd");
    EXPECT_EQ(duel.right.waitFor("matchEnd"), leftEnd);
    EXPECT_EQ(leftEnd["winner"], 0);
    EXPECT_EQ(leftEnd["reason"], "knockout");
    EXPECT_GT(leftEnd["ratings"][0].get<double>(), leftEnd["ratings"][1].get<double>());

    // Read straight after matchEnd without waiting, so the match has to be in the store before the
    // clients hear of its end.
    const auto matches = server.results->recorded();
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].id, duel.leftStart["matchId"]);
    EXPECT_EQ(matches[0].winner, 0);
    EXPECT_EQ(matches[0].players[0].id, duel.leftWelcome["playerId"]);
    EXPECT_EQ(matches[0].players[1].name, "Right");
    ASSERT_EQ(matches[0].launches.size(), 3u);
    EXPECT_EQ(matches[0].launches[1].side, 1);
    // A miss is recorded with an empty zone, although the clients were told "miss".
    EXPECT_EQ(matches[0].launches[1].zone, "");
    // The record holds power as a fraction of full power, not as the 15 to 100 of the message.
    EXPECT_FLOAT_EQ(matches[0].launches[2].power, 0.9f);
    EXPECT_EQ(matches[0].launches[2].damage, StandInReferee::headDamage);
}

TEST(OnlineMatch, BothAskingForARematchStartsANewMatchWithTheSidesChanged) {
    RunningServer server;
    Duelists duel{server.port()};
    duel.knockOutRight();

    // Neither client waits for an answer between the two requests; the new match needs both of
    // them.
    duel.left.send({{"type", "rematch"}});
    duel.right.send({{"type", "rematch"}});
    const json leftAgain = duel.left.waitFor("matchStart");
    const json rightAgain = duel.right.waitFor("matchStart");
    EXPECT_NE(leftAgain["matchId"], duel.leftStart["matchId"]);
    EXPECT_EQ(leftAgain["side"], 1);
    EXPECT_EQ(rightAgain["side"], 0);
    EXPECT_EQ(leftAgain["health"], json::array({100, 100}));
    // The right client has side 0 in the new match and therefore shoots first.
    duel.right.waitFor("turn");
    EXPECT_EQ(duel.shoot(duel.right, head)["side"], 0);
}

TEST(OnlineMatch, APrivateRoomIsJoinedByItsCodeAndNoOtherCode) {
    RunningServer server;
    PlayClient host{server.port()}, guest{server.port()}, stranger{server.port()};
    hello(host, "Host");
    hello(guest, "Guest");
    hello(stranger, "Stranger");
    host.send({{"type", "createRoom"}});
    const json waiting = host.waitFor("waiting");
    const std::string code = waiting["code"];
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(waiting["link"], "?room=" + code);

    // Picks a code sure to differ from the real one, even if the server happened to draw AAAAAA.
    const std::string wrong = code == "AAAAAA" ? "BBBBBB" : "AAAAAA";
    stranger.send({{"type", "join"}, {"code", wrong}});
    EXPECT_EQ(stranger.next()["type"], "error");
    // A quick match is no way into a private room.
    stranger.send({{"type", "quick"}});
    // The host is waiting too, yet the stranger is told to wait rather than being matched with it.
    EXPECT_EQ(stranger.next()["type"], "waiting");

    guest.send({{"type", "join"}, {"code", code}});
    EXPECT_EQ(host.waitFor("matchStart")["names"], json::array({"Host", "Guest"}));
    EXPECT_EQ(guest.waitFor("matchStart")["side"], 1);
    // The room is gone once the guest is in, so the same code no longer leads anywhere. waitFor
    // skips the turn message that the match has sent in the meantime.
    guest.send({{"type", "join"}, {"code", code}});
    EXPECT_EQ(guest.waitFor("error")["message"], "there is no room " + code);
}

TEST(OnlineMatch, RefusedMessagesChangeNothingAndTheMatchGoesOn) {
    RunningServer server;
    Duelists duel{server.port()};
    // Right sends all of these while left has the turn. Keep the list below five entries: five
    // refusals in a row close the connection, as the next test shows.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"a shot out of turn", launch(head).dump()},
        {"a damage", R"({"type":"launch","weapon":"arrow","angle":45,"power":90,"damage":100})"},
        {"a hit", R"({"type":"launch","weapon":"arrow","angle":45,"power":90,"hit":"head"})"},
        {"an outcome", R"({"type":"shot","side":1,"outcome":{"zone":"head","damage":100}})"},
    };
    for (const auto& [what, text] : refused) {
        duel.right.sendText(text);
        EXPECT_EQ(duel.right.next()["type"], "error") << what;
    }
    // The left player hears nothing of it: its next message is its own shot, which the refusals left alone.
    duel.left.send(launch(head));
    const json shot = duel.left.next();
    EXPECT_EQ(shot["type"], "shot");
    EXPECT_EQ(shot["health"], json::array({100, 50}));
    EXPECT_EQ(duel.right.waitFor("shot"), shot);
    // Right's own launch now counts, so its refused messages did not cost it the turn.
    EXPECT_EQ(duel.shoot(duel.right, head)["health"], json::array({50, 50}));
}

TEST(OnlineMatch, FiveRefusalsInARowCloseTheConnection) {
    RunningServer server;
    PlayClient client{server.port()};
    hello(client, "Noisy");
    for (int sent = 0; sent < 5; ++sent)
        client.sendText("{not json");
    // 1008 is WebSocket's code for a policy violation. All five messages are still answered with
    // an error before the close.
    EXPECT_EQ(client.closeCode(), 1008);
    EXPECT_EQ(client.errorsBeforeClose, 5);
}

TEST(OnlineMatch, AnOversizedMessageClosesItsConnectionAndTheOtherPlayerPlaysOn) {
    RunningServer server;
    Duelists duel{server.port()};
    // One mebibyte of spaces, which the server turns away for its size, with 1009, the code for a
    // message too big.
    duel.right.sendText(std::string(1 << 20, ' '));
    EXPECT_EQ(duel.right.closeCode(), 1009);
    // The seat is only marked as dropped, so left can still take its turn against an absent
    // opponent.
    EXPECT_EQ(duel.left.waitFor("opponent")["state"], "dropped");
    duel.left.send(launch(head));
    EXPECT_EQ(duel.left.waitFor("shot")["health"], json::array({100, 50}));
}

TEST(OnlineMatch, AFloodClosesItsConnectionAndTheMatchGoesOn) {
    RunningServer server;
    Duelists duel{server.port()};
    PlayClient flooder{server.port()};
    hello(flooder, "Flood");
    // Taken one by one, every message would be answered: only their rate closes the connection.
    for (int pair = 0; pair < 25; ++pair) {
        // Leaving takes back the request just made, so each pair starts from the same state. The
        // loop sends 50 messages in all.
        flooder.send({{"type", "quick"}});
        flooder.send({{"type", "leave"}});
    }
    EXPECT_EQ(flooder.closeCode(), 1008);
    // No refusals came first, so this close is not the one for five errors in a row. At most 20
    // answers arrive for the 50 messages sent.
    EXPECT_EQ(flooder.errorsBeforeClose, 0);
    EXPECT_LE(flooder.messagesBeforeClose, 20);
    EXPECT_EQ(duel.shoot(duel.left, head)["health"], json::array({100, 50}));
}

TEST(OnlineMatch, ADroppedPlayerComesBackWithItsTokenToTheMatchAsItStands) {
    RunningServer server;
    Duelists duel{server.port()};
    duel.shoot(duel.left, head);
    duel.right.drop();
    EXPECT_EQ(duel.left.waitFor("opponent")["state"], "dropped");

    PlayClient back{server.port()};
    // The token from the first welcome is what ties the new connection to the old seat, and the
    // server hands the same one back.
    const json welcome = hello(back, "Right", {{"token", duel.rightWelcome["token"]}});
    EXPECT_EQ(welcome["token"], duel.rightWelcome["token"]);
    // Read with next to pin the order: the match as it stands comes right after the welcome, then
    // the turn, with nothing in between.
    const json start = back.next();
    EXPECT_EQ(start["type"], "matchStart");
    EXPECT_EQ(start["matchId"], duel.rightStart["matchId"]);
    EXPECT_EQ(start["side"], 1);
    EXPECT_EQ(start["health"], json::array({100, 50}));
    const json turn = back.next();
    EXPECT_EQ(turn["type"], "turn");
    EXPECT_EQ(turn["side"], 1);
    EXPECT_EQ(duel.left.waitFor("opponent")["state"], "back");

    // The new client sends and reads by itself, because duel.shoot would wait on the dropped
    // connection.
    back.send(launch(head));
    EXPECT_EQ(back.waitFor("shot")["health"], json::array({50, 50}));
    EXPECT_EQ(duel.left.waitFor("shot")["health"], json::array({50, 50}));
}

TEST(OnlineMatch, APlayerAwayLongerThanItsSeatWaitsForfeitsTheMatch) {
    // The seat is kept for only 100 milliseconds, while the 30-second turn clock is too slow to
    // pass left's turn meanwhile.
    RunningServer server{withClocks(std::chrono::seconds(30), std::chrono::milliseconds(100))};
    Duelists duel{server.port()};
    duel.right.drop();
    // The two states must come in this order: the seat is first held open, then given up, and only
    // then does the match end.
    EXPECT_EQ(duel.left.waitFor("opponent")["state"], "dropped");
    EXPECT_EQ(duel.left.waitFor("opponent")["state"], "left");
    const json end = duel.left.waitFor("matchEnd");
    EXPECT_EQ(end["winner"], 0);
    EXPECT_EQ(end["reason"], "forfeit");
    const auto matches = server.results->recorded();
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].reason, "forfeit");
    EXPECT_EQ(matches[0].winner, 0);
}

TEST(OnlineMatch, LeavingAMatchForfeitsIt) {
    RunningServer server;
    Duelists duel{server.port()};
    duel.left.send({{"type", "leave"}});
    // waitFor returns the first message about the opponent, so a "dropped" before this "left"
    // would fail the test: leaving on purpose is not treated as a lost connection.
    EXPECT_EQ(duel.right.waitFor("opponent")["state"], "left");
    const json end = duel.right.waitFor("matchEnd");
    EXPECT_EQ(end["winner"], 1);
    EXPECT_EQ(end["reason"], "forfeit");
    duel.right.send({{"type", "rematch"}});
    EXPECT_EQ(duel.right.waitFor("error")["message"], "the other player has left");
}

TEST(OnlineMatch, ATurnWhoseClockRunsOutPassesAsAMiss) {
    RunningServer server{withClocks(std::chrono::milliseconds(200), std::chrono::seconds(30))};
    Duelists duel{server.port()};
    // The clock is announced in whole seconds, so 200 milliseconds appears as 1 and not as 0.
    EXPECT_EQ(duel.leftStart["turnSeconds"], 1);
    // Nobody shoots, so the exact sequence can be read with next: timeout and turn for side 1,
    // then timeout and turn for side 0 in round 2. Right's messages wait in its socket while
    // left's are read.
    for (PlayClient* client : {&duel.left, &duel.right}) {
        EXPECT_EQ(client->next(), (json{{"type", "timeout"}, {"side", 0}}));
        const json second = client->next();
        EXPECT_EQ(second["type"], "turn");
        EXPECT_EQ(second["side"], 1);
        EXPECT_EQ(client->next(), (json{{"type", "timeout"}, {"side", 1}}));
        const json third = client->next();
        EXPECT_EQ(third["side"], 0);
        EXPECT_EQ(third["round"], 2);
    }
}

TEST(OnlineMatch, AMatchWhoseRulesCannotStartTellsBothPlayersAndLeavesThemFree) {
    auto options = testServerOptions();
    // The outer factory works and only the call that takes the seed throws, so the failure comes
    // when a referee is built for a match.
    options.match.referees = [] {
        return
            [](std::uint32_t) -> std::unique_ptr<server::Referee> { throw std::runtime_error("no scene"); };
    };
    RunningServer server{options};
    // Duelists cannot be used here, since its constructor waits for a matchStart that never comes.
    PlayClient left{server.port()}, right{server.port()};
    hello(left, "Left");
    hello(right, "Right");
    left.send({{"type", "quick"}});
    left.waitFor("waiting");
    right.send({{"type", "quick"}});
    for (PlayClient* client : {&left, &right}) {
        EXPECT_EQ(client->waitFor("error")["message"], "the match could not start");
        // Asking again shows that the failed match no longer holds the players. Left queues first,
        // right's request pairs them once more, and the second failure gives left the error
        // awaited below.
        client->send({{"type", "quick"}});
    }
    EXPECT_EQ(left.waitFor("error")["message"], "the match could not start");
}

} // namespace
