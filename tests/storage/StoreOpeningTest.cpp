#include "DatabaseUrl.h"
#include "ResultStore.h"
#include "TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(StoreOpening, DefaultIsAnSqliteFileInTheDataFolderMadeIfMissing) {
    const auto dataFolder = testFolder() / "not" / "yet";
    server::openResultStore("", dataFolder)->ensurePlayer({"7f3a-robin", "Robin"});
    EXPECT_TRUE(std::filesystem::is_regular_file(dataFolder / "longdraw.sqlite3"));
    EXPECT_EQ(server::openResultStore("sqlite:" + (dataFolder / "longdraw.sqlite3").string(), {})
                  ->leaderboard(5)
                  .size(),
              0u);
}

TEST(StoreOpening, DatabaseThatCannotOpenIsNamedOnOneLineWithoutItsPassword) {
    const auto folder = testFolder();
    const auto notADatabase = folder / "notes.txt";
    std::ofstream{notADatabase} << "shopping: arrows, string, wax, more arrows, a second bow in case\n";
    const struct {
        std::string url;
        std::string named;
    } cases[] = {
        {"postgresql://someone:hunter2@/nodb?host=/nonexistent-longdraw&port=1",
         "postgresql://someone@/nodb?host=/nonexistent-longdraw&port=1"},
        {"postgres://someone@/nodb?password=hunter2&host=/nonexistent-longdraw&port=1",
         "postgres://someone@/nodb?host=/nonexistent-longdraw&port=1"},
        {"postgresql://someone:hunter2@[::1", "postgresql://someone@[::1"},
        {"mysql://someone:hunter2@db.example/results", "mysql://someone@db.example/results"},
        {"sqlite:/nonexistent-longdraw/results.sqlite3", "/nonexistent-longdraw/results.sqlite3"},
        {"sqlite:" + folder.string(), folder.string()},
        {"sqlite:" + notADatabase.string(), notADatabase.string()},
    };
    for (const auto& [url, named] : cases) {
        try {
            server::openResultStore(url, folder);
            ADD_FAILURE() << url << " opened";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("database " + named + ":"), std::string::npos) << message;
            EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(StoreOpening, RedactedUrlKeepsAllButThePassword) {
    const struct {
        const char* url;
        const char* redacted;
    } cases[] = {
        {"postgresql://game:s3cr%40t@db.example:5432/longdraw?sslmode=require",
         "postgresql://game@db.example:5432/longdraw?sslmode=require"},
        {"postgresql://db.example/longdraw?user=game&password=s3cret&sslmode=require",
         "postgresql://db.example/longdraw?user=game&sslmode=require"},
        {"postgresql:///longdraw?host=/run/postgresql", "postgresql:///longdraw?host=/run/postgresql"},
        {"postgresql://game@db.example/x@y", "postgresql://game@db.example/x@y"},
    };
    for (const auto& [url, redacted] : cases)
        EXPECT_EQ(server::redactedUrl(url), redacted) << url;
}

} // namespace
