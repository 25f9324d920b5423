#include "PostgresConnection.h"

#include <charconv>
#include <pqxx/pqxx>
#include <stdexcept>

namespace server {

namespace {

// Any number that every server process agrees on: the key of the lock that makes migrations take turns.
constexpr std::int64_t migrationLockKey = 0x4c6f6e6744726177;

std::string parameterText(const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* real = std::get_if<double>(&value)) {
        // The shortest text that reads back as the same double, so ratings survive the trip exactly.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *real).ptr;
        return {buffer, end};
    }
    throw std::logic_error("a null statement parameter");
}

std::vector<SqlRow> rowsOf(const pqxx::result& result) {
    std::vector<SqlRow> rows;
    rows.reserve(result.size());
    for (const auto& resultRow : result) {
        SqlRow& row = rows.emplace_back();
        for (const auto& field : resultRow) {
            if (field.is_null())
                row.emplace_back(std::monostate{});
            else
                row.emplace_back(std::string{field.c_str(), field.size()});
        }
    }
    return rows;
}

} // namespace

struct PostgresConnection::Session {
    explicit Session(const std::string& url) : connection(url) {}

    pqxx::connection connection;
    std::unique_ptr<pqxx::work> transaction;
};

PostgresConnection::PostgresConnection(const std::string& url, std::string description)
    : url(url), name(std::move(description)), session(std::make_unique<Session>(url)) {}

void PostgresConnection::reconnectIfLost() {
    if (!lost)
        return;
    auto fresh = std::make_unique<Session>(url);
    session = std::move(fresh);
    statementNames.clear();
    lost = false;
}

template <typename Work> auto PostgresConnection::watched(Work&& work) {
    try {
        return work();
    } catch (const pqxx::sql_error&) {
        throw; // The database refused a statement: the connection is fine.
    } catch (const pqxx::failure&) {
        lost = true;
        throw;
    }
}

PostgresConnection::~PostgresConnection() = default;

const std::string& PostgresConnection::statementName(std::string_view sql) {
    if (auto found = statementNames.find(sql); found != statementNames.end())
        return found->second;
    std::string statement = "longdraw_" + std::to_string(statementNames.size());
    session->connection.prepare(statement, std::string{sql});
    return statementNames.emplace(std::string{sql}, std::move(statement)).first->second;
}

std::vector<SqlRow> PostgresConnection::query(std::string_view sql,
                                              std::initializer_list<SqlValue> parameters) {
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    for (const SqlValue& value : parameters)
        texts.push_back(parameterText(value));
    if (!session->transaction)
        reconnectIfLost();
    return watched([&] {
        const std::string& statement = statementName(sql);
        const auto run = [&](pqxx::transaction_base& work) {
            return rowsOf(work.exec_prepared(statement, pqxx::prepare::make_dynamic_params(texts)));
        };
        if (session->transaction)
            return run(*session->transaction);
        pqxx::nontransaction single{session->connection};
        return run(single);
    });
}

void PostgresConnection::executeScript(std::string_view sql) {
    if (!session->transaction)
        reconnectIfLost();
    watched([&] {
        if (session->transaction) {
            session->transaction->exec(std::string{sql});
            return;
        }
        pqxx::nontransaction single{session->connection};
        single.exec(std::string{sql});
    });
}

void PostgresConnection::beginWrite() {
    reconnectIfLost();
    watched([&] { session->transaction = std::make_unique<pqxx::work>(session->connection); });
}

void PostgresConnection::commit() {
    watched([&] {
        auto finishing = std::move(session->transaction);
        finishing->commit();
    });
}

void PostgresConnection::rollback() {
    auto finishing = std::move(session->transaction);
    if (finishing)
        watched([&] { finishing->abort(); });
}

void PostgresConnection::lockForMigration() { query("SELECT pg_advisory_xact_lock($1)", {migrationLockKey}); }

} // namespace server
