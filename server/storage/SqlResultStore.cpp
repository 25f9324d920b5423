/*
 * Keeps players, match results and room locations in the database through one owned SqlConnection.
 * Operations run inside guarded, which puts the task and the database's description into the
 * error. Recording a match is the one operation here that spans several statements, so it opens a
 * WriteTransaction and either stores the match with both players' new totals or changes nothing.
 * openResultStore migrates the schema before it builds the store, since the statements rely on the
 * migrated tables.
 */
#include "SqlResultStore.h"

#include "DatabaseUrl.h"
#include "Elo.h"
#include "Schema.h"
#include "UnixTime.h"

#include <stdexcept>

namespace server {

namespace {

// DO NOTHING leaves an existing player's name as it is, unlike ensurePlayer, which overwrites it.
constexpr const char* insertNewPlayer =
    "INSERT INTO players (id, name, created_at) VALUES ($1, $2, $3) ON CONFLICT (id) DO NOTHING";

// Runs before the transaction starts, so a refused match takes no lock. Two equal ids would make
// both final updates hit one row, the second overwriting the rating set by the first.
void checkRecordable(const MatchRecord& match) {
    if (match.winner != 0 && match.winner != 1)
        throw std::runtime_error("the winner must be side 0 or 1");
    if (match.players[0].id.empty() || match.players[1].id.empty())
        throw std::runtime_error("both players need an id");
    if (match.players[0].id == match.players[1].id)
        throw std::runtime_error("a match needs two different players");
}

} // namespace

// The parameter hides the member and is empty once moved from, so the clause is read through
// this->connection. That relies on `connection` being declared before lockPlayerSql, because
// members are initialised in declaration order. The pointer must not be null.
SqlResultStore::SqlResultStore(std::unique_ptr<SqlConnection> connection)
    : connection(std::move(connection)),
      lockPlayerSql(std::string{"SELECT rating FROM players WHERE id = $1"} +
                    std::string{this->connection->lockRowsClause()}) {}

// The return type is deduced from `work`, void included, so this definition has to stand above the
// methods that call it. Exceptions not derived from std::exception pass through unchanged.
template <typename Work> auto SqlResultStore::guarded(const char* doing, Work&& work) {
    try {
        return work();
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string{doing} + " in " + connection->description() +
                                 " failed: " + oneLineMessage(error.what()));
    }
}

// For an id already stored, the name alone changes: created_at, the totals, the rating and the
// secret hash stay.
void SqlResultStore::ensurePlayer(const PlayerRecord& player) {
    guarded("saving player", [&] {
        connection->query("INSERT INTO players (id, name, created_at) VALUES ($1, $2, $3)"
                          " ON CONFLICT (id) DO UPDATE SET name = excluded.name",
                          {player.id, player.name, unixSecondsNow()});
    });
}

// Has no ON CONFLICT clause, so an id that is already taken violates the primary key and throws
// instead of replacing that player's hash.
void SqlResultStore::addPlayer(const PlayerRecord& player, const std::string& secretHash) {
    guarded("adding player", [&] {
        connection->query("INSERT INTO players (id, name, created_at, secret_hash) VALUES ($1, $2, $3, $4)",
                          {player.id, player.name, unixSecondsNow(), secretHash});
    });
}

std::optional<std::string> SqlResultStore::playerSecretHash(const std::string& playerId) {
    return guarded("reading player", [&]() -> std::optional<std::string> {
        const auto rows = connection->query("SELECT secret_hash FROM players WHERE id = $1", {playerId});
        // An unknown player and a player stored without a hash give the same empty result; callers
        // cannot tell them apart here.
        if (rows.empty() || std::holds_alternative<std::monostate>(rows.front().at(0)))
            return std::nullopt;
        return sqlText(rows.front().at(0));
    });
}

std::array<double, 2> SqlResultStore::recordMatch(const MatchRecord& match) {
    return guarded("recording match", [&] {
        checkRecordable(match);
        return recordInTransaction(match);
    });
}

// Expects a match that passed checkRecordable. The players' rows come first because matches refers
// to them, then the match, then its launches, which refer to the match. A match id stored before
// fails on the primary key, and the rollback then undoes the new players too, so no win is counted
// twice.
std::array<double, 2> SqlResultStore::recordInTransaction(const MatchRecord& match) {
    WriteTransaction transaction{*connection};
    // Both players are created and locked in the order of their ids, so two matches of one pair recorded at
    // once by two processes wait for each other instead of deadlocking.
    const std::array<int, 2> sidesInLockOrder =
        match.players[0].id < match.players[1].id ? std::array{0, 1} : std::array{1, 0};
    const std::int64_t now = unixSecondsNow();
    std::array<double, 2> ratings{};
    // With ids "b" for side 0 and "a" for side 1 the order is {1, 0}: "a" is locked first, yet its
    // rating still lands in ratings[1]. The insert must precede the select, or at(0) would throw
    // for a new player.
    for (const int side : sidesInLockOrder) {
        const PlayerRecord& player = match.players[side];
        connection->query(insertNewPlayer, {player.id, player.name, now});
        ratings[side] = sqlReal(connection->query(lockPlayerSql, {player.id}).at(0).at(0));
    }
    const std::array<double, 2> newRatings = ratingsAfter(ratings, match.winner);

    connection->query("INSERT INTO matches (id, player0, player1, winner, reason, ended_at)"
                      " VALUES ($1, $2, $3, $4, $5, $6)",
                      {match.id, match.players[0].id, match.players[1].id, std::int64_t{match.winner},
                       match.reason, match.endedAtUnixSeconds});
    // Shots are numbered from 0 in the order of match.launches; together with the match id the
    // number forms the primary key.
    std::int64_t shot = 0;
    for (const LaunchRecord& launch : match.launches)
        connection->query(
            "INSERT INTO launches (match_id, shot, side, weapon, angle, power, wind, zone, damage)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
            {match.id, shot++, std::int64_t{launch.side}, launch.weapon, double{launch.angle},
             double{launch.power}, double{launch.wind}, launch.zone, std::int64_t{launch.damage}});
    // The bools become 0 or 1: with winner 1, side 0 adds 0 wins and 1 loss, side 1 adds 1 win and
    // 0 losses. Writing the computed rating outright is sound because both rows have been locked
    // since they were read.
    for (const int side : sidesInLockOrder) {
        const bool won = side == match.winner;
        connection->query(
            "UPDATE players SET rating = $1, wins = wins + $2, losses = losses + $3 WHERE id = $4",
            {newRatings[side], std::int64_t{won}, std::int64_t{!won}, match.players[side].id});
    }
    transaction.commit();
    return newRatings;
}

std::vector<LeaderboardRow> SqlResultStore::leaderboard(int limit) {
    return guarded("reading the leaderboard", [&] {
        std::vector<LeaderboardRow> board;
        // SQLite takes a negative LIMIT as no limit, while PostgreSQL rejects it, so such limits
        // are answered here with an empty board.
        if (limit <= 0)
            return board;
        // Players without a finished match are left out. Equal ratings are ordered by wins and
        // then by id, which is unique, so the order is fully determined.
        const auto rows = connection->query("SELECT name, wins, losses, rating FROM players"
                                            " WHERE wins + losses > 0"
                                            " ORDER BY rating DESC, wins DESC, id LIMIT $1",
                                            {std::int64_t{limit}});
        for (const SqlRow& row : rows)
            board.push_back({sqlText(row.at(0)), static_cast<int>(sqlInteger(row.at(1))),
                             static_cast<int>(sqlInteger(row.at(2))), sqlReal(row.at(3))});
        return board;
    });
}

// Placing a code again moves the room to the new address and renews its created_at; the last
// caller wins.
void SqlResultStore::placeRoom(const std::string& code, const std::string& serverAddress) {
    guarded("placing room", [&] {
        connection->query("INSERT INTO rooms (code, server_address, created_at) VALUES ($1, $2, $3)"
                          " ON CONFLICT (code) DO UPDATE SET server_address = excluded.server_address,"
                          " created_at = excluded.created_at",
                          {code, serverAddress, unixSecondsNow()});
    });
}

std::optional<std::string> SqlResultStore::roomPlace(const std::string& code) {
    return guarded("finding room", [&]() -> std::optional<std::string> {
        const auto rows = connection->query("SELECT server_address FROM rooms WHERE code = $1", {code});
        if (rows.empty())
            return std::nullopt;
        return sqlText(rows.front().at(0));
    });
}

// Deleting a code that is not stored matches no row and is not an error.
void SqlResultStore::dropRoom(const std::string& code) {
    guarded("dropping room", [&] { connection->query("DELETE FROM rooms WHERE code = $1", {code}); });
}

void SqlResultStore::dropRoomsOf(const std::string& serverAddress) {
    guarded("dropping rooms",
            [&] { connection->query("DELETE FROM rooms WHERE server_address = $1", {serverAddress}); });
}

std::unique_ptr<ResultStore> openResultStore(const std::string& url,
                                             const std::filesystem::path& dataFolder) {
    // Stands outside the try, so a failure to connect keeps its own message. If migrate throws,
    // the unique_ptr destroys the connection on the way out.
    auto connection = openConnection(url, dataFolder);
    try {
        migrate(*connection);
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot bring the database " + connection->description() +
                                 " up to date: " + oneLineMessage(error.what()));
    }
    return std::make_unique<SqlResultStore>(std::move(connection));
}

} // namespace server
