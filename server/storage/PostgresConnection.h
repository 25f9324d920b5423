#pragma once

#include "SqlConnection.h"

#include <map>
#include <memory>

namespace pqxx {
class connection_base;
class dbtransaction;
} // namespace pqxx

namespace server {

// A PostgreSQL database through libpqxx, at a libpq URL ("postgresql://user@host/db?..."). Transactions are
// READ COMMITTED: rows about to be updated are locked with lockRowsClause, in one agreed order.
class PostgresConnection final : public SqlConnection {
public:
    // Connects; throws std::exception with libpq's reason when it cannot. `description` names the database
    // in messages (the URL without its password).
    PostgresConnection(const std::string& url, std::string description);
    ~PostgresConnection() override;

    std::vector<SqlRow> query(std::string_view sql, std::initializer_list<SqlValue> parameters) override;
    void executeScript(std::string_view sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    std::string_view lockRowsClause() const override { return " FOR UPDATE"; }
    void lockForMigration() override;
    const std::string& description() const override { return name; }

private:
    const std::string& statementName(std::string_view sql);
    // A connection the server dropped (restarted, or the network) is made again before the next statement;
    // the call that found it lost has failed.
    void reconnectIfLost();
    // Runs `work` on the connection, noting when it failed for want of the connection.
    template <typename Work> auto watched(Work&& work);

    std::string url;
    std::string name;
    // The libpqxx connection and its open transaction, if any.
    struct Session;
    std::unique_ptr<Session> session;
    std::map<std::string, std::string, std::less<>> statementNames;
    bool lost = false;
};

} // namespace server
