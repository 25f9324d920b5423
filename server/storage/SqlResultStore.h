#pragma once

#include "ResultStore.h"
#include "SqlConnection.h"

namespace server {

// The result store on a migrated database, the same statements on both engines.
class SqlResultStore final : public ResultStore {
public:
    explicit SqlResultStore(std::unique_ptr<SqlConnection> connection);

    void ensurePlayer(const PlayerRecord& player) override;
    void addPlayer(const PlayerRecord& player, const std::string& secretHash) override;
    std::optional<std::string> playerSecretHash(const std::string& playerId) override;
    std::array<double, 2> recordMatch(const MatchRecord& match) override;
    std::vector<LeaderboardRow> leaderboard(int limit) override;
    void placeRoom(const std::string& code, const std::string& serverAddress) override;
    std::optional<std::string> roomPlace(const std::string& code) override;
    void dropRoom(const std::string& code) override;
    void dropRoomsOf(const std::string& serverAddress) override;

private:
    // Runs `work`, turning any failure into a one-line std::runtime_error that names the database and
    // `doing`.
    template <typename Work> auto guarded(const char* doing, Work&& work);

    std::array<double, 2> recordInTransaction(const MatchRecord& match);

    std::unique_ptr<SqlConnection> connection;
    std::string lockPlayerSql;
};

} // namespace server
