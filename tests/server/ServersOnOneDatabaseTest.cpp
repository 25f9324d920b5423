/*
 * Runs two servers with separate stores on one PostgreSQL database and lets a guest join, through
 * the second, a room made on the first. The second server does not pass the game on: it answers
 * with the holder's address, and the guest connects there as the same player. Without a PostgreSQL
 * to use, the test is skipped.
 */
#include "Duelists.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

constexpr int head = StandInReferee::headPower, miss = 20;

unsigned short portOf(const std::string& url) {
    const auto colon = url.rfind(':');
    return static_cast<unsigned short>(std::stoi(url.substr(colon + 1, url.find('/', colon) - colon - 1)));
}

TEST(ServersOnOneDatabase, ARoomMadeOnOneServerIsJoinedThroughAnotherAndPlayedToItsEnd) {
    if (testPostgresUrl().empty())
        GTEST_SKIP() << "LONGDRAW_TEST_POSTGRES is not set: run the tests under scripts/with-postgres.sh "
                        "(scripts/test.sh does) to test servers sharing PostgreSQL";
    ThrowAwayPostgresDatabase database{testPostgresUrl()};
    const auto folder = testFolder();
    RunningServer holder{testServerOptions(), server::openResultStore(database.url, folder)};
    RunningServer other{testServerOptions(), server::openResultStore(database.url, folder)};

    PlayClient host{holder.port()}, guest{other.port()};
    hello(host, "Host");
    const json guestWelcome = hello(guest, "Guest");
    host.send({{"type", "createRoom"}});
    const std::string code = host.waitFor("waiting")["code"];

    guest.send({{"type", "join"}, {"code", "ZZZZZZ"}});
    EXPECT_EQ(guest.waitFor("error")["message"], "there is no room ZZZZZZ");
    guest.send({{"type", "join"}, {"code", code}});
    const json redirect = guest.waitFor("redirect");
    EXPECT_EQ(redirect["url"], "ws://127.0.0.1:" + std::to_string(holder.port()) + "/play");
    EXPECT_EQ(redirect["code"], code);

    PlayClient moved{portOf(redirect["url"])};
    // The holder never met this guest, so it can accept the id and secret only through the shared
    // database.
    hello(moved, "Guest", {{"playerId", guestWelcome["playerId"]}, {"secret", guestWelcome["secret"]}});
    moved.send({{"type", "join"}, {"code", code}});
    EXPECT_EQ(host.waitFor("matchStart")["names"], json::array({"Host", "Guest"}));
    EXPECT_EQ(moved.waitFor("matchStart")["side"], 1);
    // Two heads at 50 each take the guest from 100 to 0 around one miss, so the host, side 0, wins
    // on the third shot.
    for (const auto& [shooter, power] : {std::pair{&host, head}, {&moved, miss}, {&host, head}}) {
        host.waitFor("turn");
        moved.waitFor("turn");
        shooter->send(launch(power));
        EXPECT_EQ(host.waitFor("shot"), moved.waitFor("shot"));
    }
    const json end = host.waitFor("matchEnd");
    EXPECT_EQ(moved.waitFor("matchEnd"), end);
    EXPECT_EQ(end["winner"], 0);

    // Read through a third store, so the result must be in the database itself.
    const auto board = server::openResultStore(database.url, folder)->leaderboard(10);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].name, "Host");
    EXPECT_EQ(board[0].wins, 1);
    EXPECT_EQ(board[1].losses, 1);
}

} // namespace
