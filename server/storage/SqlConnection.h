#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

// One value bound to a statement's parameter or read from a result. A engine that hands results back as text
// (PostgreSQL) gives strings; the readers below convert.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

std::int64_t sqlInteger(const SqlValue& value);
double sqlReal(const SqlValue& value);
std::string sqlText(const SqlValue& value);

// A connection to one database, SQLite or PostgreSQL, with the few differences between them behind it.
// Statements use $1, $2, ... for their parameters, which both engines read; every value is bound, never
// written into the text. Used by one thread at a time. Failures throw std::exception with the engine's
// message.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // Runs a prepared (and cached) statement and returns its rows.
    virtual std::vector<SqlRow> query(std::string_view sql, std::initializer_list<SqlValue> parameters) = 0;
    // Runs statements without parameters (the schema's), several separated by semicolons.
    virtual void executeScript(std::string_view sql) = 0;

    // A transaction that will write: SQLite takes its write lock at once, so two writers queue at the start
    // instead of one failing at its first write.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // Appended to a SELECT that reads rows about to be updated in the transaction (PostgreSQL's row lock;
    // SQLite's write lock already covers the whole database).
    virtual std::string_view lockRowsClause() const = 0;
    // Run first in a migration's transaction so two processes starting at once migrate one after the other.
    virtual void lockForMigration() = 0;

    // The database as a person reads it in a message: the file, or the URL without its password.
    virtual const std::string& description() const = 0;
};

// A write transaction rolled back unless committed, also when an exception leaves the scope.
class WriteTransaction {
public:
    explicit WriteTransaction(SqlConnection& connection) : connection(connection) { connection.beginWrite(); }
    ~WriteTransaction() {
        if (!committed)
            rollbackQuietly();
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit() {
        connection.commit();
        committed = true;
    }

private:
    void rollbackQuietly() noexcept {
        try {
            connection.rollback();
        } catch (...) {
            // The failure that brought us here is the one to report; a lost connection rolls back anyway.
        }
    }

    SqlConnection& connection;
    bool committed = false;
};

} // namespace server
