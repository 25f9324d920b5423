#pragma once

#include "SqlConnection.h"

#include <filesystem>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// An SQLite database file through the C API: write-ahead log (readers never wait for the writer), foreign
// keys enforced, and a busy timeout so writers of other connections and processes queue instead of failing.
class SqliteConnection final : public SqlConnection {
public:
    // Opens or creates the file; throws std::runtime_error naming it when it cannot.
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection() override;

    std::vector<SqlRow> query(std::string_view sql, std::initializer_list<SqlValue> parameters) override;
    void executeScript(std::string_view sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    std::string_view lockRowsClause() const override { return ""; }
    void lockForMigration() override {}
    const std::string& description() const override { return name; }

private:
    // A prepared statement and, for each of its parameters by position, which $N it is.
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        std::vector<int> parameterNumbers;
    };

    Prepared& prepared(std::string_view sql);
    [[noreturn]] void fail(int code) const;

    std::string name;
    sqlite3* database = nullptr;
    std::map<std::string, Prepared, std::less<>> statements;
};

} // namespace server
