/*
 * Runs the game and its server as real processes and checks what they leave behind: exit status,
 * output, JSON reports, the database and the leaderboard. `longdraw` runs a client to its end and
 * returns its outcome, while `GameServer` keeps a server up for the length of a test. The two
 * clients of a match need each other, so they run side by side, on threads that are joined before
 * their outcomes are read. The matches end in `expectOneMatchWithOneWinner`, which sets both
 * reports against each other and against the server's own record.
 */
#include "DatabaseUrl.h"
#include "PlayerSecret.h"
#include "ServerProcess.h"
#include "SqlConnection.h"
#include "TestDatabase.h"
#include "TestFolder.h"
#include "engine/SettingsStore.h"
#include "game/online/OnlineSession.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The status stays -1 unless the process ended by exiting, so a client killed by a signal never
// passes for an exit code.
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the game with `arguments`, standard error after standard output.
Outcome longdraw(const std::string& arguments) {
    Outcome outcome;
    // The line goes through the shell, so `arguments` is split and unquoted by the shell's rules.
    FILE* pipe = popen((std::string{LONGDRAW_EXECUTABLE} + " " + arguments + " 2>&1").c_str(), "r");
    char buffer[4096];
    // Reads until the client closes its end. Emptying the pipe first matters, as a client blocked
    // on a full pipe would never exit and `pclose` would wait for it.
    while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
        outcome.output.append(buffer, read);
    const int raw = pclose(pipe);
    // `pclose` gives a wait status, not the exit code, so the code has to be taken out of it.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

// Parses without exceptions: a missing or broken file gives a discarded value, and the `at` that
// callers use on it then throws and fails the test.
nlohmann::json readReport(const fs::path& file) {
    std::ifstream in{file};
    return nlohmann::json::parse(in, nullptr, false);
}

// A port on the loopback host that nothing listens on: one just let go by a socket of this process.
int freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the system to choose a free one; `getsockname` then writes the
    // chosen port into the same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The address holds the port in network byte order.
    return ntohs(address.sin_port);
}

} // namespace

TEST(OnlineRun, AServerThatCannotBeReachedIsOneLineExitOneAndTheReportSaysWhy) {
    const fs::path report = testFolder() / "report.json";
    const std::string server = "ws://127.0.0.1:" + std::to_string(freePort()) + "/play";
    const Outcome run =
        longdraw("--headless --bot --online " + server + " --quick --report " + report.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Cannot connect to the game server: cannot reach 127.0.0.1"), std::string::npos)
        << run.output;
    // One newline in all, counting standard error too: the failure is told once, with nothing
    // around it.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    const nlohmann::json online = readReport(report).at("online");
    EXPECT_EQ(online.at("server"), server);
    EXPECT_EQ(online.at("state"), "Offline");
    EXPECT_TRUE(online.at("result").is_null());
    // The system's own reason is looked for in the report; the line printed is checked above for
    // the host.
    EXPECT_NE(online.at("problem").get<std::string>().find("Connection refused"), std::string::npos);
}

namespace {

// The game's server, its own executable on a free loopback port with its data in `folder`, each match
// refereed by the game's own rules; its results in its own SQLite file unless `database` names another.
class GameServer {
public:
    // `folder`, `database` and `process` are declared in this order because each is built from the
    // ones before. The command takes `this->database`, as the bare name is the parameter, which
    // may be empty: then the file is data/longdraw.sqlite3 under `folder`.
    explicit GameServer(const fs::path& folder, const std::string& database = "")
        : folder(folder),
          database(database.empty() ? "sqlite:" + (folder / "data" / "longdraw.sqlite3").string() : database),
          process(LONGDRAW_SERVER, folder,
                  "--threads 2 --assets '" LONGDRAW_ASSETS "' --database '" + this->database + "'") {}

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(process.port) + "/play"; }
    int port() const { return process.port; }
    // A plain connection to the server's database, to read what it kept.
    std::unique_ptr<server::SqlConnection> look() const { return server::openConnection(database, folder); }

    struct KeptMatch {
        std::string id;
        int winner;
    };
    // Opens a connection of its own on each call, so it reads what the server has stored by then.
    std::vector<KeptMatch> recorded() const {
        std::vector<KeptMatch> kept;
        for (const server::SqlRow& row : look()->query("SELECT id, winner FROM matches", {}))
            kept.push_back({server::sqlText(row.at(0)), static_cast<int>(server::sqlInteger(row.at(1)))});
        return kept;
    }

private:
    fs::path folder;
    std::string database;
    ServerProcess process;
};

// `report` is the path handed to the client; `outcome` is filled in when that client has ended.
struct BotClient {
    fs::path report;
    Outcome outcome;
};

// Two headless bots play one match through the server; each report names the same winner, each its own
// side, and the two sides are both there; the server kept that match with that winner.
void expectOneMatchWithOneWinner(GameServer& server, const BotClient& first, const BotClient& second) {
    // The exit codes come first, with the output as the message, since the reports mean little if
    // a client failed.
    ASSERT_EQ(first.outcome.status, 0) << first.outcome.output;
    ASSERT_EQ(second.outcome.status, 0) << second.outcome.output;
    const nlohmann::json a = readReport(first.report).at("online");
    const nlohmann::json b = readReport(second.report).at("online");
    EXPECT_EQ(a.at("match").at("matchId"), b.at("match").at("matchId"));
    EXPECT_EQ(a.at("match").at("seed"), b.at("match").at("seed"));
    EXPECT_NE(a.at("match").at("side"), b.at("match").at("side"));
    // `winner` names the same side in both reports, while `won` is told from each client's own
    // view and so must differ.
    EXPECT_EQ(a.at("result").at("winner"), b.at("result").at("winner"));
    EXPECT_NE(a.at("result").at("won"), b.at("result").at("won"));
    EXPECT_EQ(a.at("result").at("reason"), "knockout");
    const std::vector<GameServer::KeptMatch> kept = server.recorded();
    // Two clients took part, yet the match is stored once.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, a.at("match").at("matchId"));
    EXPECT_EQ(kept[0].winner, a.at("result").at("winner"));
}

} // namespace

TEST(OnlineRun, TwoHeadlessBotsPlayAQuickMatchThroughTheServerToOneWinner) {
    const fs::path folder = testFolder();
    GameServer server{folder};
    BotClient bots[2] = {{folder / "first.json", {}}, {folder / "second.json", {}}};
    std::thread players[2];
    // `i` is captured by value, as the loop changes it while the threads run. Each thread writes
    // only its own element of `bots`, so no lock is needed.
    for (int i = 0; i < 2; ++i)
        players[i] = std::thread([&, i] {
            bots[i].outcome =
                longdraw("--headless --bot --seed " + std::to_string(i + 1) + " --online " + server.url() +
                         " --quick --name Bot" + std::to_string(i) + " --report " + bots[i].report.string());
        });
    // The outcomes may be read only after both joins.
    for (std::thread& player : players)
        player.join();
    expectOneMatchWithOneWinner(server, bots[0], bots[1]);
}

TEST(OnlineRun, ARoomMadeByOneBotIsJoinedByTheOtherWithItsCode) {
    const fs::path folder = testFolder();
    GameServer server{folder};
    BotClient host{folder / "host.json", {}};
    BotClient guest{folder / "guest.json", {}};
    // The host's code comes on its standard output while it waits.
    FILE* hosting = popen((std::string{LONGDRAW_EXECUTABLE} + " --headless --bot --online " + server.url() +
                           " --create-room --report " + host.report.string() + " 2>&1")
                              .c_str(),
                          "r");
    std::string code;
    char line[512];
    // Stops at the code, or at the end of the output if the host quits without giving one.
    while (code.empty() && fgets(line, sizeof line, hosting)) {
        host.outcome.output += line;
        // The prefix is 11 characters long and the code is the 6 after it: "Room code: ABC123"
        // gives ABC123.
        if (std::string{line}.starts_with("Room code: "))
            code = std::string{line}.substr(11, 6);
    }
    // Checked before the thread is made: a failed assertion returns at once, and destroying a
    // thread not yet joined would end the whole test program.
    ASSERT_EQ(code.size(), 6u) << host.outcome.output;
    // The guest plays on another thread, so this one is free to keep emptying the host's pipe.
    std::thread joining([&] {
        guest.outcome = longdraw("--headless --bot --online " + server.url() + " --join " + code +
                                 " --report " + guest.report.string());
    });
    // Carries on from where `fgets` stopped, on the same stream, until the host exits.
    while (const std::size_t read = fread(line, 1, sizeof line, hosting))
        host.outcome.output.append(line, read);
    const int raw = pclose(hosting);
    host.outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    joining.join();
    expectOneMatchWithOneWinner(server, host, guest);
    EXPECT_EQ(readReport(host.report).at("online").at("roomCode"), code);
    EXPECT_EQ(readReport(guest.report).at("online").at("roomCode"), code);
}

TEST(OnlineRun, AQuickMatchAgainstPostgreSQLEndsWithOneWinnerInBothReportsTheLeaderboardAndTheDatabase) {
    if (testPostgresUrl().empty())
        GTEST_SKIP() << "LONGDRAW_TEST_POSTGRES is not set: run the tests under scripts/with-postgres.sh "
                        "(scripts/test.sh does) to play against PostgreSQL too";
    // Made before the server, so it is destroyed after it: the server is gone before its database
    // is.
    ThrowAwayPostgresDatabase postgres{testPostgresUrl()};
    const fs::path folder = testFolder();
    GameServer server{folder, postgres.url};
    BotClient bots[2] = {{folder / "first.json", {}}, {folder / "second.json", {}}};
    std::thread players[2];
    for (int i = 0; i < 2; ++i)
        players[i] = std::thread([&, i] {
            // A prefs folder for each bot keeps the two players' identities apart and lets the
            // test read them afterwards.
            bots[i].outcome =
                longdraw("--headless --bot --seed " + std::to_string(i + 1) + " --prefs " +
                         (folder / ("bot" + std::to_string(i))).string() + " --online " + server.url() +
                         " --quick --name Bot" + std::to_string(i) + " --report " + bots[i].report.string());
        });
    for (std::thread& player : players)
        player.join();
    expectOneMatchWithOneWinner(server, bots[0], bots[1]);

    httplib::Client http{"127.0.0.1", server.port()};
    const auto answer = http.Get("/api/leaderboard");
    // False when no reply came at all, in which case there is no body to read.
    ASSERT_TRUE(answer);
    const nlohmann::json board = nlohmann::json::parse(answer->body);
    ASSERT_EQ(board.size(), 2u) << board;
    const nlohmann::json result = readReport(bots[0].report).at("online").at("result");
    // The winner is expected on the first row and the loser on the second.
    EXPECT_EQ(board[0].at("name"), result.at("winnerName"));
    EXPECT_EQ(board[0].at("wins"), 1);
    EXPECT_EQ(board[1].at("losses"), 1);

    // Each bot keeps its id and secret; the database keeps the secret's hash, and no report nor the
    // leaderboard shows the secret.
    for (int i = 0; i < 2; ++i) {
        const engine::SettingsStore kept{folder / ("bot" + std::to_string(i))};
        const std::string id = kept.getString(online::playerIdKey);
        const std::string secret = kept.getString(online::playerSecretKey);
        // Checked first, so that the searches below look for a secret of full length.
        ASSERT_EQ(secret.size(), 64u);
        EXPECT_EQ(readReport(bots[i].report).at("online").at("playerId"), id);
        // Searches the report's raw text, so the secret would be found under any key.
        EXPECT_EQ(readAll(bots[i].report).find(secret), std::string::npos);
        EXPECT_EQ(answer->body.find(secret), std::string::npos);
        const auto rows = server.look()->query("SELECT secret_hash FROM players WHERE id = $1", {id});
        ASSERT_EQ(rows.size(), 1u);
        // The hash is worked out again from the secret the bot kept and must equal the one stored.
        EXPECT_EQ(server::sqlText(rows[0].at(0)), server::playerSecretHash(secret));
    }
}
