#pragma once

#include "DatabaseUrl.h"
#include "TestFolder.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// The engines every case of the store runs on.
enum class Engine { sqlite, postgres };

inline std::string engineName(const testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::sqlite ? "SQLite" : "PostgreSQL";
}

// The PostgreSQL cluster scripts/with-postgres.sh started for this run, or "" when there is none.
inline std::string testPostgresUrl() {
    const char* url = std::getenv("LONGDRAW_TEST_POSTGRES");
    return url ? url : "";
}

// A database of the test's own in the test cluster, so cases running at once never share tables; dropped
// when the test ends.
class ThrowAwayPostgresDatabase {
public:
    explicit ThrowAwayPostgresDatabase(const std::string& clusterUrl)
        : clusterUrl(clusterUrl),
          name("longdraw_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1))) {
        server::openConnection(clusterUrl, {})->executeScript("CREATE DATABASE " + name);
        url = clusterUrl + (clusterUrl.find('?') == std::string::npos ? "?" : "&") + "dbname=" + name;
    }
    ~ThrowAwayPostgresDatabase() {
        try {
            server::openConnection(clusterUrl, {})->executeScript("DROP DATABASE " + name + " WITH (FORCE)");
        } catch (const std::exception& error) {
            ADD_FAILURE() << "cannot drop the test database " << name << ": " << error.what();
        }
    }
    ThrowAwayPostgresDatabase(const ThrowAwayPostgresDatabase&) = delete;
    ThrowAwayPostgresDatabase& operator=(const ThrowAwayPostgresDatabase&) = delete;

    std::string url;

private:
    static inline std::atomic<int> counter{0};
    std::string clusterUrl;
    std::string name;
};
