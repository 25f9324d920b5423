/*
 * Runs SQL on one SQLite file, keeping compiled statements for reuse. query looks up or compiles
 * the statement, binds the values by their $N, steps through the rows and copies them out, then
 * resets the statement for its next use. Scripts, including the transaction commands, bypass that
 * cache through sqlite3_exec. SQLite's error codes end in fail, which throws.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace server {

namespace {

// Long enough for every writer of a busy server to have its turn; a lock held longer is a fault worth a
// message.
constexpr int busyTimeoutMilliseconds = 10'000;

// NORMAL is safe with the write-ahead log: a power cut may lose the last commits but never corrupts the file.
constexpr const char* connectionSettings = "PRAGMA journal_mode = WAL;"
                                           "PRAGMA synchronous = NORMAL;"
                                           "PRAGMA foreign_keys = ON;";

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) : name(file.string()) {
    // NOMUTEX drops SQLite's own locking of the connection, so one thread at a time may use this
    // object.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int opened = sqlite3_open_v2(name.c_str(), &database, flags, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // It is null when SQLite could not allocate it; closing null does nothing.
        const std::string reason = database ? sqlite3_errmsg(database) : sqlite3_errstr(opened);
        sqlite3_close(database);
        throw std::runtime_error(reason);
    }
    sqlite3_extended_result_codes(database, 1);
    // Set before the settings script, because switching to WAL can itself meet another
    // connection's lock.
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    try {
        executeScript(connectionSettings);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        sqlite3_close(database);
        throw;
    }
}

// Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
// ones.
SqliteConnection::~SqliteConnection() {
    for (auto& [sql, entry] : statements)
        sqlite3_finalize(entry.statement);
    sqlite3_close(database);
}

// sqlite3_errmsg describes the connection's latest call, so this must run right after the failing
// one, before another call replaces the message.
void SqliteConnection::fail(int code) const {
    throw std::runtime_error(std::string{sqlite3_errmsg(database)} + " (" + sqlite3_errstr(code) + ")");
}

// The returned reference stays valid as the cache grows, since a std::map does not move its
// entries. Text that fails to compile is not cached.
SqliteConnection::Prepared& SqliteConnection::prepared(std::string_view sql) {
    if (auto found = statements.find(sql); found != statements.end())
        return found->second;
    Prepared entry;
    const int code = sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &entry.statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
    // SQLite reads "$3" as a parameter named "$3" and numbers parameters by first use, so map names to
    // positions.
    const int count = sqlite3_bind_parameter_count(entry.statement);
    // "SET a = $2 WHERE b = $1" gives {2, 1}. A name used twice has a single position, and a
    // nameless parameter takes its position as its number.
    for (int position = 1; position <= count; ++position) {
        const char* parameterName = sqlite3_bind_parameter_name(entry.statement, position);
        entry.parameterNumbers.push_back(
            parameterName && parameterName[0] == '$' ? std::stoi(parameterName + 1) : position);
    }
    return statements.emplace(std::string{sql}, entry).first->second;
}

std::vector<SqlRow> SqliteConnection::query(std::string_view sql,
                                            std::initializer_list<SqlValue> parameters) {
    Prepared& entry = prepared(sql);
    sqlite3_stmt* statement = entry.statement;
    // Also runs when binding or stepping throws. Without the reset, the cached statement could not
    // be bound again and might hold its read lock; clearing the bindings keeps old values out of
    // the next run.
    struct Reset {
        sqlite3_stmt* statement;
        ~Reset() {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset{statement};

    // With parameterNumbers {2, 1}, position 0 binds the second value to SQLite's index 1, as its
    // indexes start at 1. Surplus values are ignored.
    for (std::size_t position = 0; position < entry.parameterNumbers.size(); ++position) {
        const auto number = static_cast<std::size_t>(entry.parameterNumbers[position]);
        if (number < 1 || number > parameters.size())
            throw std::logic_error("statement parameter $" + std::to_string(number) + " has no value");
        const SqlValue& value = parameters.begin()[number - 1];
        const int index = static_cast<int>(position) + 1;
        int code = SQLITE_OK;
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            code = sqlite3_bind_int64(statement, index, *integer);
        else if (const auto* real = std::get_if<double>(&value))
            code = sqlite3_bind_double(statement, index, *real);
        else if (const auto* text = std::get_if<std::string>(&value))
            code = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                     SQLITE_TRANSIENT);
        else
            code = sqlite3_bind_null(statement, index);
        if (code != SQLITE_OK)
            fail(code);
    }

    std::vector<SqlRow> rows;
    // A statement without result rows reaches SQLITE_DONE on its first step and returns an empty
    // vector.
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE)
            return rows;
        if (code != SQLITE_ROW)
            fail(code);
        SqlRow& row = rows.emplace_back();
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(statement, column));
                break;
            case SQLITE_NULL:
                row.emplace_back(std::monostate{});
                break;
            // Text and blobs both arrive here as strings. The size is asked for after
            // sqlite3_column_text, so it counts the bytes of that form, and zero bytes inside are
            // kept.
            default:
                row.emplace_back(
                    std::string{reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                static_cast<std::size_t>(sqlite3_column_bytes(statement, column))});
            }
        }
    }
}

void SqliteConnection::executeScript(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise. It stops at the
    // first failing statement; earlier ones stay in effect unless a surrounding transaction is
    // rolled back.
    const std::string text{sql};
    const int code = sqlite3_exec(database, text.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

// If this throws, WriteTransaction's constructor fails and its destructor does not run, so no
// ROLLBACK is sent for a transaction that never began.
void SqliteConnection::beginWrite() { executeScript("BEGIN IMMEDIATE"); }
void SqliteConnection::commit() { executeScript("COMMIT"); }
void SqliteConnection::rollback() { executeScript("ROLLBACK"); }

} // namespace server
