#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

// A player as the client knows itself: `id` is the random id kept in the client's store, `name` the one it
// chose (1-16 printable characters, checked by the server before it gets here).
struct PlayerRecord {
    std::string id;
    std::string name;
};

// One refereed shot: `side` 0 or 1, `angle` in degrees, `power` 0..1, `wind` as the server drew it, `zone`
// the body zone hit ("" for a miss), `damage` in health points.
struct LaunchRecord {
    int side;
    std::string weapon;
    float angle;
    float power;
    float wind;
    std::string zone;
    int damage;
};

// A finished match the server refereed: `players[side]`, launches in the order they were shot, `winner` the
// winning side (0 or 1), `reason` how it ended ("health", "forfeit", ...).
struct MatchRecord {
    std::string id;
    std::array<PlayerRecord, 2> players;
    std::vector<LaunchRecord> launches;
    int winner;
    std::string reason;
    std::int64_t endedAtUnixSeconds;
};

struct LeaderboardRow {
    std::string name;
    int wins;
    int losses;
    double rating;
};

// Where the server keeps players, results and the rooms of several processes. One object is used by one
// thread at a time: each worker opens its own (openResultStore is cheap: one connection), or guards a shared
// one with a mutex. Several objects, threads and processes on one database never lose an update.
// Every call throws std::runtime_error with a one-line message when the database fails; after a lost
// PostgreSQL connection (a restart) the call that found it fails and the next one connects again.
class ResultStore {
public:
    virtual ~ResultStore() = default;

    // Creates the player (rating 1500, created now) or renames it when the id is known.
    virtual void ensurePlayer(const PlayerRecord& player) = 0;
    // Creates a new player with the hash of its secret (never the secret itself).
    virtual void addPlayer(const PlayerRecord& player, const std::string& secretHash) = 0;
    // The hash of the player's secret; none for an unknown player or one from before secrets.
    virtual std::optional<std::string> playerSecretHash(const std::string& playerId) = 0;
    // Stores the match, its launches, both players' wins and losses and their new Elo ratings in one
    // transaction (players not yet known are created); returns the new ratings by side.
    virtual std::array<double, 2> recordMatch(const MatchRecord& match) = 0;
    // The best `limit` players by rating, highest first; a player yet to finish a match is not ranked.
    virtual std::vector<LeaderboardRow> leaderboard(int limit) = 0;

    // Which server process holds a room, so another process can forward a player who asks it for the code.
    virtual void placeRoom(const std::string& code, const std::string& serverAddress) = 0;
    virtual std::optional<std::string> roomPlace(const std::string& code) = 0;
    virtual void dropRoom(const std::string& code) = 0;
    // Drops every room placed under `serverAddress`: a process starting again there holds none of them.
    virtual void dropRoomsOf(const std::string& serverAddress) = 0;
};

// Opens and migrates the database at `url`: "" = an SQLite file `longdraw.sqlite3` in `dataFolder`;
// "sqlite:PATH"; "postgresql://..." or "postgres://...".
// Throws a std::runtime_error with a one-line message (naming the database, never its password) when the
// database cannot be opened or migrated.
std::unique_ptr<ResultStore> openResultStore(const std::string& url, const std::filesystem::path& dataFolder);

} // namespace server
