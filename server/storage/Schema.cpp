#include "Schema.h"

#include "UnixTime.h"

#include <stdexcept>
#include <string>

namespace server {

namespace {

// Types both engines read alike: TEXT, INTEGER, BIGINT and DOUBLE PRECISION (a REAL in SQLite). Times are
// seconds since 1970, set by the server, so both engines store the same thing.
struct Migration {
    int version;
    const char* sql;
};

constexpr Migration migrations[] = {
    {1, "CREATE TABLE players ("
        "  id TEXT PRIMARY KEY,"
        "  name TEXT NOT NULL,"
        "  created_at BIGINT NOT NULL,"
        "  wins INTEGER NOT NULL DEFAULT 0,"
        "  losses INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE matches ("
        "  id TEXT PRIMARY KEY,"
        "  player0 TEXT NOT NULL REFERENCES players (id),"
        "  player1 TEXT NOT NULL REFERENCES players (id),"
        "  winner INTEGER NOT NULL CHECK (winner IN (0, 1)),"
        "  reason TEXT NOT NULL,"
        "  ended_at BIGINT NOT NULL);"
        "CREATE TABLE launches ("
        "  match_id TEXT NOT NULL REFERENCES matches (id),"
        "  shot INTEGER NOT NULL,"
        "  side INTEGER NOT NULL CHECK (side IN (0, 1)),"
        "  weapon TEXT NOT NULL,"
        "  angle DOUBLE PRECISION NOT NULL,"
        "  power DOUBLE PRECISION NOT NULL,"
        "  wind DOUBLE PRECISION NOT NULL,"
        "  zone TEXT NOT NULL,"
        "  damage INTEGER NOT NULL,"
        "  PRIMARY KEY (match_id, shot));"},
    // Ratings for the leaderboard, and the rooms several server processes share.
    {2, "ALTER TABLE players ADD COLUMN rating DOUBLE PRECISION NOT NULL DEFAULT 1500;"
        "CREATE INDEX players_by_rating ON players (rating DESC);"
        "CREATE TABLE rooms ("
        "  code TEXT PRIMARY KEY,"
        "  server_address TEXT NOT NULL,"
        "  created_at BIGINT NOT NULL);"},
    // Each player's secret, as its SHA-256 only, so that nobody plays under another's id; a player from
    // before it has none and cannot be claimed.
    {3, "ALTER TABLE players ADD COLUMN secret_hash TEXT;"
        "CREATE INDEX rooms_by_server ON rooms (server_address);"},
};

constexpr const char* versionTable = "CREATE TABLE IF NOT EXISTS schema_version ("
                                     "  version INTEGER PRIMARY KEY,"
                                     "  applied_at BIGINT NOT NULL)";

int versionInTransaction(SqlConnection& connection) {
    const auto rows = connection.query("SELECT COALESCE(MAX(version), 0) FROM schema_version", {});
    return static_cast<int>(sqlInteger(rows.at(0).at(0)));
}

} // namespace

int latestSchemaVersion() { return std::end(migrations)[-1].version; }

int schemaVersion(SqlConnection& connection) {
    WriteTransaction transaction{connection};
    connection.executeScript(versionTable);
    const int version = versionInTransaction(connection);
    transaction.commit();
    return version;
}

void migrate(SqlConnection& connection, int targetVersion) {
    for (const Migration& migration : migrations) {
        if (migration.version > targetVersion)
            return;
        WriteTransaction transaction{connection};
        connection.lockForMigration();
        connection.executeScript(versionTable);
        const int version = versionInTransaction(connection);
        if (version > latestSchemaVersion())
            throw std::runtime_error("the database is at schema version " + std::to_string(version) +
                                     ", newer than this server's " + std::to_string(latestSchemaVersion()));
        if (version < migration.version) {
            connection.executeScript(migration.sql);
            connection.query("INSERT INTO schema_version (version, applied_at) VALUES ($1, $2)",
                             {std::int64_t{migration.version}, unixSecondsNow()});
        }
        transaction.commit();
    }
}

} // namespace server
