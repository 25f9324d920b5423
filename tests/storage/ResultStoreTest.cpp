#include "ResultStore.h"

#include "CopiesAtOnce.h"
#include "DatabaseUrl.h"
#include "Elo.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "TestFolder.h"
#include "UnixTime.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using server::LaunchRecord;
using server::MatchRecord;
using server::PlayerRecord;
using server::ResultStore;

const PlayerRecord robin{"7f3a-robin", "Robin"};
const PlayerRecord marian{"2c9e-marian", "Marian"};
const PlayerRecord tuck{"b41d-tuck", "Tuck"};

MatchRecord matchOf(const std::string& id, const PlayerRecord& side0, const PlayerRecord& side1, int winner) {
    return {id, {side0, side1}, {}, winner, "health", 1'800'000'000};
}

// The same cases on each engine: SQLite in the test's folder, PostgreSQL in a database of its own.
class ResultStoreTest : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        folder = testFolder();
        if (GetParam() == Engine::sqlite) {
            url = "sqlite:" + (folder / "results.sqlite3").string();
            return;
        }
        if (testPostgresUrl().empty())
            GTEST_SKIP() << "LONGDRAW_TEST_POSTGRES is not set: run the tests under scripts/with-postgres.sh "
                            "(scripts/test.sh does) to test PostgreSQL too";
        postgres.emplace(testPostgresUrl());
        url = postgres->url;
    }

    std::unique_ptr<ResultStore> open() const { return server::openResultStore(url, folder); }
    // A plain connection, to look at the tables as they are.
    std::unique_ptr<server::SqlConnection> look() const { return server::openConnection(url, folder); }

    std::int64_t count(const std::string& table) const {
        return server::sqlInteger(look()->query("SELECT COUNT(*) FROM " + table, {}).at(0).at(0));
    }

    std::filesystem::path folder;
    std::string url;
    std::optional<ThrowAwayPostgresDatabase> postgres;
};

INSTANTIATE_TEST_SUITE_P(Engines, ResultStoreTest, testing::Values(Engine::sqlite, Engine::postgres),
                         engineName);

TEST_P(ResultStoreTest, PlayerIsCreatedOnceAndRenamedKeepingWhenItCame) {
    const auto store = open();
    const std::int64_t before = server::unixSecondsNow();
    store->ensurePlayer(robin);
    const auto created =
        look()->query("SELECT name, created_at, rating FROM players WHERE id = $1", {robin.id});
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(server::sqlText(created[0][0]), "Robin");
    EXPECT_GE(server::sqlInteger(created[0][1]), before);
    EXPECT_LE(server::sqlInteger(created[0][1]), server::unixSecondsNow());
    EXPECT_EQ(server::sqlReal(created[0][2]), 1500.0);

    store->ensurePlayer({robin.id, "Robin Hood"});
    const auto renamed = look()->query("SELECT name, created_at FROM players WHERE id = $1", {robin.id});
    EXPECT_EQ(server::sqlText(renamed.at(0)[0]), "Robin Hood");
    EXPECT_EQ(server::sqlInteger(renamed.at(0)[1]), server::sqlInteger(created[0][1]));
    EXPECT_EQ(count("players"), 1);
}

TEST_P(ResultStoreTest, RatingsFollowEloWithFactor32AndTheLeaderboardRanksByThem) {
    const auto store = open();
    store->ensurePlayer({"e0-friar", "Friar who never played"});
    // Each match's ratings by side afterwards, worked out by hand from Elo's formula with K = 32.
    const struct {
        PlayerRecord side0, side1;
        int winner;
        double rating0, rating1;
    } matches[] = {
        {robin, marian, 0, 1516.0, 1484.0},
        {tuck, robin, 0, 1516.736306793522, 1499.263693206478},
        {tuck, marian, 1, 1499.233189702316, 1501.5031170912061},
        {robin, tuck, 0, 1515.262288468202, 1483.2345944405918},
        {marian, robin, 1, 1486.1364193094196, 1530.6289862499887},
    };
    int number = 0;
    for (const auto& match : matches) {
        const auto ratings = store->recordMatch(
            matchOf("m" + std::to_string(number++), match.side0, match.side1, match.winner));
        EXPECT_NEAR(ratings[0], match.rating0, 1e-9) << "match " << number;
        EXPECT_NEAR(ratings[1], match.rating1, 1e-9) << "match " << number;
    }

    const auto board = store->leaderboard(10);
    ASSERT_EQ(board.size(), 3u) << "a player without a match is not ranked";
    const struct {
        std::string name;
        int wins, losses;
        double rating;
    } expected[] = {{"Robin", 3, 1, 1530.6289862499887},
                    {"Marian", 1, 2, 1486.1364193094196},
                    {"Tuck", 1, 2, 1483.2345944405918}};
    for (std::size_t rank = 0; rank < board.size(); ++rank) {
        EXPECT_EQ(board[rank].name, expected[rank].name) << "rank " << rank;
        EXPECT_EQ(board[rank].wins, expected[rank].wins) << board[rank].name;
        EXPECT_EQ(board[rank].losses, expected[rank].losses) << board[rank].name;
        EXPECT_NEAR(board[rank].rating, expected[rank].rating, 1e-9) << board[rank].name;
    }
    EXPECT_EQ(store->leaderboard(1).size(), 1u);
    EXPECT_TRUE(store->leaderboard(0).empty());
}

TEST_P(ResultStoreTest, LaunchesAreKeptInTheOrderTheyWereShot) {
    const auto store = open();
    MatchRecord match = matchOf("m-launches", robin, marian, 1);
    match.launches = {
        {0, "arrow", 41.5f, 0.8125f, -1.25f, "", 0},   {1, "axe", 38.0f, 0.9f, 0.75f, "body", 25},
        {0, "arrow", 44.25f, 0.77f, 2.5f, "legs", 10}, {1, "spear", 35.125f, 1.0f, -0.3f, "head", 50},
        {0, "arrow", 1e-7f, 0.0f, 0.0f, "", 0},        {1, "axe", 89.9f, 0.333f, 3.0f, "head", 50}};
    store->recordMatch(match);

    const auto rows = look()->query("SELECT side, weapon, angle, power, wind, zone, damage FROM launches"
                                    " WHERE match_id = $1 ORDER BY shot",
                                    {match.id});
    ASSERT_EQ(rows.size(), match.launches.size());
    for (std::size_t shot = 0; shot < rows.size(); ++shot) {
        const LaunchRecord& sent = match.launches[shot];
        const auto& row = rows[shot];
        EXPECT_EQ(server::sqlInteger(row[0]), sent.side) << "shot " << shot;
        EXPECT_EQ(server::sqlText(row[1]), sent.weapon) << "shot " << shot;
        EXPECT_EQ(static_cast<float>(server::sqlReal(row[2])), sent.angle) << "shot " << shot;
        EXPECT_EQ(static_cast<float>(server::sqlReal(row[3])), sent.power) << "shot " << shot;
        EXPECT_EQ(static_cast<float>(server::sqlReal(row[4])), sent.wind) << "shot " << shot;
        EXPECT_EQ(server::sqlText(row[5]), sent.zone) << "shot " << shot;
        EXPECT_EQ(server::sqlInteger(row[6]), sent.damage) << "shot " << shot;
    }
    const auto stored = look()->query(
        "SELECT player0, player1, winner, reason, ended_at FROM matches WHERE id = $1", {match.id});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(server::sqlText(stored[0][0]), robin.id);
    EXPECT_EQ(server::sqlText(stored[0][1]), marian.id);
    EXPECT_EQ(server::sqlInteger(stored[0][2]), 1);
    EXPECT_EQ(server::sqlText(stored[0][3]), "health");
    EXPECT_EQ(server::sqlInteger(stored[0][4]), match.endedAtUnixSeconds);
}

TEST_P(ResultStoreTest, RefusedMatchChangesNothing) {
    const auto store = open();
    store->recordMatch(matchOf("m-first", robin, marian, 0));
    MatchRecord withBadLaunch = matchOf("m-bad-launch", robin, marian, 1);
    withBadLaunch.launches = {{1, "axe", 40.0f, 0.5f, 0.0f, "body", 25},
                              {2, "axe", 40.0f, 0.5f, 0.0f, "", 0}};
    const struct {
        const char* why;
        MatchRecord match;
    } refused[] = {
        {"recorded twice", matchOf("m-first", robin, marian, 0)},
        {"one player on both sides", matchOf("m-self", robin, robin, 0)},
        {"no such winner", matchOf("m-winner", robin, marian, 2)},
        {"a player without an id", matchOf("m-anonymous", robin, {"", "Nobody"}, 0)},
        {"a launch of no side, after a good one", withBadLaunch},
    };
    for (const auto& [why, match] : refused) {
        try {
            store->recordMatch(match);
            ADD_FAILURE() << why << ": recorded";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string{error.what()}.find('\n'), std::string::npos) << why << ": " << error.what();
        }
    }
    EXPECT_EQ(count("matches"), 1);
    EXPECT_EQ(count("launches"), 0);
    const auto board = store->leaderboard(10);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].name, "Robin");
    EXPECT_EQ(board[0].rating, 1516.0);
    EXPECT_EQ(board[0].wins + board[0].losses, 1);
    EXPECT_EQ(board[1].rating, 1484.0);
}

TEST_P(ResultStoreTest, RoomIsPlacedFoundMovedAndDropped) {
    const auto store = open();
    const auto other = open();
    EXPECT_EQ(store->roomPlace("QWERTY"), std::nullopt);
    store->placeRoom("QWERTY", "10.0.0.5:8765");
    store->placeRoom("ASDFGH", "10.0.0.6:8765");
    EXPECT_EQ(other->roomPlace("QWERTY"), "10.0.0.5:8765") << "another process finds the room";
    store->placeRoom("QWERTY", "10.0.0.7:8765");
    EXPECT_EQ(other->roomPlace("QWERTY"), "10.0.0.7:8765");
    other->dropRoom("QWERTY");
    EXPECT_EQ(store->roomPlace("QWERTY"), std::nullopt);
    EXPECT_EQ(store->roomPlace("ASDFGH"), "10.0.0.6:8765");
    store->dropRoom("NOSUCH");
}

TEST_P(ResultStoreTest, RoomsOfOneServerAreDroppedTogetherLeavingTheOthers) {
    const auto store = open();
    store->placeRoom("QWERTY", "10.0.0.5:8765");
    store->placeRoom("ASDFGH", "10.0.0.5:8765");
    store->placeRoom("ZXCVBN", "10.0.0.6:8765");
    open()->dropRoomsOf("10.0.0.5:8765");
    EXPECT_EQ(store->roomPlace("QWERTY"), std::nullopt);
    EXPECT_EQ(store->roomPlace("ASDFGH"), std::nullopt);
    EXPECT_EQ(store->roomPlace("ZXCVBN"), "10.0.0.6:8765");
}

TEST_P(ResultStoreTest, APlayerKeepsTheHashOfItsSecretAndOneFromBeforeSecretsHasNone) {
    const auto store = open();
    const std::string hash(64, 'c');
    store->addPlayer(robin, hash);
    store->ensurePlayer(marian);
    EXPECT_EQ(open()->playerSecretHash(robin.id), hash);
    EXPECT_EQ(store->playerSecretHash(marian.id), std::nullopt);
    EXPECT_EQ(store->playerSecretHash(tuck.id), std::nullopt);
    store->ensurePlayer({robin.id, "Robin Hood"});
    EXPECT_EQ(store->playerSecretHash(robin.id), hash) << "a new name keeps the secret";
    EXPECT_EQ(server::sqlText(
                  look()->query("SELECT secret_hash FROM players WHERE id = $1", {robin.id}).at(0).at(0)),
              hash);
    EXPECT_THROW(store->addPlayer(robin, hash), std::runtime_error) << "an id is never given twice";
}

TEST_P(ResultStoreTest, DatabaseOfVersionOneIsBroughtUpToDateKeepingItsData) {
    {
        const auto older = look();
        server::migrate(*older, 1);
        ASSERT_EQ(server::schemaVersion(*older), 1);
        for (const PlayerRecord& player : {robin, marian})
            older->query(
                "INSERT INTO players (id, name, created_at, wins, losses) VALUES ($1, $2, $3, $4, $5)",
                {player.id, player.name, std::int64_t{1'700'000'000}, std::int64_t{4}, std::int64_t{4}});
        older->query("INSERT INTO matches (id, player0, player1, winner, reason, ended_at)"
                     " VALUES ($1, $2, $3, $4, $5, $6)",
                     {std::string{"m-old"}, robin.id, marian.id, std::int64_t{0}, std::string{"forfeit"},
                      std::int64_t{1'700'000'100}});
        older->query("INSERT INTO launches (match_id, shot, side, weapon, angle, power, wind, zone, damage)"
                     " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                     {std::string{"m-old"}, std::int64_t{0}, std::int64_t{0}, std::string{"arrow"}, 40.0, 0.5,
                      1.0, std::string{"head"}, std::int64_t{50}});
    }

    const auto store = open();
    EXPECT_EQ(server::schemaVersion(*look()), server::latestSchemaVersion());
    const auto board = store->leaderboard(10);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].wins, 4);
    EXPECT_EQ(board[0].rating, 1500.0) << "players of before ratings start at the start";
    const auto ratings = store->recordMatch(matchOf("m-new", marian, robin, 0));
    EXPECT_EQ(ratings[0], 1516.0);
    EXPECT_EQ(store->leaderboard(1).at(0).name, "Marian");
    EXPECT_EQ(store->leaderboard(1).at(0).wins, 5);
    store->placeRoom("ZXCVBN", "10.0.0.5:8765");
    EXPECT_EQ(store->roomPlace("ZXCVBN"), "10.0.0.5:8765");
    EXPECT_EQ(count("matches"), 2);
    EXPECT_EQ(count("launches"), 1);

    open();
    EXPECT_EQ(count("schema_version"), server::latestSchemaVersion()) << "each migration once";
}

TEST_P(ResultStoreTest, DatabaseOfANewerServerIsRefusedUntouched) {
    {
        const auto newer = look();
        server::migrate(*newer);
        newer->query("INSERT INTO schema_version (version, applied_at) VALUES ($1, $2)",
                     {std::int64_t{server::latestSchemaVersion() + 7}, std::int64_t{0}});
    }
    try {
        open();
        FAIL() << "opened";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("schema version " + std::to_string(server::latestSchemaVersion() + 7)),
                  std::string::npos)
            << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

constexpr int workers = 2;
constexpr int matchesEach = 100;

// One match of Robin and Marian and the ratings recordMatch answered, by side.
struct Recorded {
    bool marianFirst;
    int winner;
    std::array<double, 2> ratings;

    double robinRating() const { return ratings[marianFirst ? 1 : 0]; }
    double marianRating() const { return ratings[marianFirst ? 0 : 1]; }
};

// Records `matchesEach` matches of Robin and Marian, sides and winners alternating, once `go` lets it.
std::vector<Recorded> recordMatchesOfOnePair(ResultStore& store, int worker) {
    std::vector<Recorded> answers;
    for (int number = 0; number < matchesEach; ++number) {
        const bool marianFirst = number % 2 == 1;
        const int winnerSide = (number / 2) % 2;
        const auto ratings = store.recordMatch(
            matchOf("w" + std::to_string(worker) + "-" + std::to_string(number), marianFirst ? marian : robin,
                    marianFirst ? robin : marian, winnerSide));
        answers.push_back({marianFirst, winnerSide, ratings});
    }
    return answers;
}

// Lost updates show as a match rated from the ratings before another match: then the answers cannot be put in
// one order where each match starts from the ratings the one before it left.
void expectOneOrderOfMatches(std::vector<Recorded> answers, ResultStore& store) {
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(workers * matchesEach));
    double robin = 1500.0, marian = 1500.0;
    while (!answers.empty()) {
        const auto next = std::find_if(answers.begin(), answers.end(), [&](const Recorded& answer) {
            const std::array before =
                answer.marianFirst ? std::array{marian, robin} : std::array{robin, marian};
            return server::ratingsAfter(before, answer.winner) == answer.ratings;
        });
        ASSERT_NE(next, answers.end()) << answers.size() << " matches follow no other: an update was lost";
        robin = next->robinRating();
        marian = next->marianRating();
        answers.erase(next);
    }
    const auto board = store.leaderboard(10);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].wins + board[0].losses, workers * matchesEach);
    EXPECT_EQ(board[0].wins + board[1].wins, workers * matchesEach);
    EXPECT_EQ(board[0].rating, std::max(robin, marian));
    EXPECT_EQ(board[1].rating, std::min(robin, marian));
}

TEST_P(ResultStoreTest, MatchesOfOnePairRecordedFromTwoThreadsAtOnceLoseNothing) {
    std::vector<std::unique_ptr<ResultStore>> stores;
    for (int worker = 0; worker < workers; ++worker)
        stores.push_back(open());
    std::latch go{workers};
    std::vector<std::vector<Recorded>> answers(workers);
    std::vector<std::string> failures(workers);
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back([&, worker] {
            go.arrive_and_wait();
            try {
                answers[worker] = recordMatchesOfOnePair(*stores[worker], worker);
            } catch (const std::exception& error) {
                failures[worker] = error.what();
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        ASSERT_EQ(failure, "");
    std::vector<Recorded> all;
    for (const auto& some : answers)
        all.insert(all.end(), some.begin(), some.end());
    expectOneOrderOfMatches(all, *open());
}

TEST_P(ResultStoreTest, MatchesOfOnePairRecordedFromTwoProcessesAtOnceLoseNothing) {
    open();
    const bool recorded =
        succeedInCopiesAtOnce(workers, [&](int worker, const std::function<void()>& together) {
            const auto store = open();
            together();
            std::ofstream answersFile{folder / ("answers-" + std::to_string(worker))};
            for (const Recorded& answer : recordMatchesOfOnePair(*store, worker))
                answersFile << answer.marianFirst << ' ' << answer.winner << ' ' << std::hexfloat
                            << answer.ratings[0] << ' ' << answer.ratings[1] << '\n';
            return static_cast<bool>(answersFile.flush());
        });
    ASSERT_TRUE(recorded) << "a recording copy failed";
    std::vector<Recorded> all;
    for (int worker = 0; worker < workers; ++worker) {
        std::ifstream answersFile{folder / ("answers-" + std::to_string(worker))};
        std::string rating0, rating1;
        Recorded answer{};
        while (answersFile >> answer.marianFirst >> answer.winner >> rating0 >> rating1) {
            answer.ratings = {std::strtod(rating0.c_str(), nullptr), std::strtod(rating1.c_str(), nullptr)};
            all.push_back(answer);
        }
    }
    expectOneOrderOfMatches(all, *open());
}

TEST_P(ResultStoreTest, ServersStartingTogetherOnAnEmptyDatabaseMigrateItOnce) {
    const bool opened = succeedInCopiesAtOnce(4, [&](int copy, const std::function<void()>& together) {
        together();
        open()->ensurePlayer({"p" + std::to_string(copy), "Copy"});
        return true;
    });
    EXPECT_TRUE(opened) << "a copy could not open the database";
    EXPECT_EQ(count("schema_version"), server::latestSchemaVersion());
    EXPECT_EQ(count("players"), 4);
}

// What only a database server does.
class PostgresStoreTest : public ResultStoreTest {};

INSTANTIATE_TEST_SUITE_P(Engines, PostgresStoreTest, testing::Values(Engine::postgres), engineName);

TEST_P(PostgresStoreTest, DroppedConnectionFailsOneCallWithAMessageAndTheNextReconnects) {
    const auto store = open();
    store->ensurePlayer(robin);
    // As when the database restarts: every other connection to it is ended, and the call waits until they
    // are.
    look()->query("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity"
                  " WHERE datname = current_database() AND pid <> pg_backend_pid()",
                  {});
    int failed = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            store->recordMatch(matchOf("m-after-restart", robin, marian, 0));
        } catch (const std::runtime_error& error) {
            ++failed;
            const std::string message = error.what();
            EXPECT_NE(message.find(url), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    EXPECT_EQ(failed, 1) << "the call that found the connection lost fails, the next one reconnects";
    EXPECT_EQ(store->leaderboard(5).at(0).wins, 1);
    store->placeRoom("QWERTY", "10.0.0.5:8765");
    EXPECT_EQ(store->roomPlace("QWERTY"), "10.0.0.5:8765");
}

} // namespace
