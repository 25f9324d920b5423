/*
 * Runs the real executable and checks what only a whole process shows: exit status, standard
 * error, the database left on disk and the answer to SIGTERM. `runServer` is for arguments that
 * make the program end by itself, `ServerProcess` for a server that stays up while clients talk to
 * it. What must outlast a server is tested by starting a second one on the same folder, with the
 * database opened directly in between.
 */
#include "ServerProcess.h"

#include "DatabaseUrl.h"
#include "Duelists.h"
#include "PlayerSecret.h"
#include "RunningServer.h"
#include "SqlConnection.h"
#include "TestFolder.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sstream>
#include <sys/wait.h>

namespace {

struct ServerRun {
    int status;
    std::string out, err;
};

// Waits until the program ends, so arguments that let the server start would hang the test. They
// go to the shell unquoted, which splits them into separate words.
ServerRun runServer(const std::string& arguments) {
    const auto folder = testFolder();
    const std::string command = std::string{LONGDRAW_SERVER} + " --data-dir '" + (folder / "data").string() +
                                "' " + arguments + " >'" + (folder / "out").string() + "' 2>'" +
                                (folder / "err").string() + "'";
    const int status = std::system(command.c_str());
    // `std::system` gives a wait status, not the exit code: 2 usually arrives as 512 and has to be
    // unpacked. -1 stands for a run that did not exit normally and equals no expected status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(folder / "out"), readAll(folder / "err")};
}

TEST(ServerProcess, WhatStopsTheStartIsOneLineAndStatus2) {
    RunningServer taken;
    const auto folder = testFolder();
    // Used below as if it were a folder, so the database path under it cannot be opened.
    std::ofstream{folder / "file"} << "a file, not a folder";
    std::ofstream{folder / "bad.pem"} << "not a certificate";
    const std::string file = (folder / "file").string(), pem = (folder / "bad.pem").string();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"--listen 127.0.0.1:" + std::to_string(taken.port()), "Address already in use"},
        {"--listen 127.0.0.1:0 --tls-cert " + pem + " --tls-key " + pem, "--tls-cert: cannot use"},
        {"--database sqlite:" + file + "/results.db", "cannot open the database"},
        {"--database mysql://nowhere", "cannot open the database"},
        {"--turn-seconds 0", "--turn-seconds"},
        {"--tls-cert " + pem, "--tls-key"},
        {"--listen 8765", "--listen"},
        {"--no-such-option", "no-such-option"},
    };
    for (const auto& [arguments, reason] : cases) {
        const ServerRun run = runServer(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.err.rfind("longdraw-server: ", 0), 0u) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << arguments << ": " << run.err;
        // Exactly one line break: the reason is a complete line, and nothing such as a usage text
        // comes with it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
    }
}

TEST(ServerProcess, SaysItsVersionAndItsOptions) {
    const ServerRun version = runServer("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("longdraw-server ", 0), 0u);
    const ServerRun help = runServer("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--listen", "--public-address", "--database", "--data-dir", "--site", "--tls-cert", "--tls-key",
          "--allowed-origin", "--threads", "--turn-seconds", "--rejoin-seconds"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(ServerProcess, KeepsAMatchsResultInItsOwnDatabaseAndStopsOnSigterm) {
    const auto folder = testFolder();
    ServerProcess server{LONGDRAW_SERVER, folder, ""};
    const int port = server.port;

    httplib::Client http{"127.0.0.1", port};
    const auto health = http.Get("/api/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // The store starts empty, so the two rows found after the match can only come from it.
    EXPECT_EQ(http.Get("/api/leaderboard")->body, "[]");
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "longdraw.sqlite3"));

    {
        Duelists duel{static_cast<unsigned short>(port)};
        // Leaving gives the match to the other side, so side 1 wins without a shot; `ratings` is
        // indexed by side as well.
        duel.left.send({{"type", "leave"}});
        const json end = duel.right.waitFor("matchEnd");
        EXPECT_EQ(end["winner"], 1);
        EXPECT_GT(end["ratings"][1].get<double>(), end["ratings"][0].get<double>());
    }
    const json board = json::parse(http.Get("/api/leaderboard")->body);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0]["name"], "Right");
    EXPECT_EQ(board[0]["wins"], 1);
    EXPECT_EQ(board[1]["losses"], 1);

    // Stopped here rather than by the destructor, which then finds `output` null and does nothing;
    // `stop` itself expects exit status 0.
    server.stop();
}

} // namespace

namespace {

TEST(ServerProcess, KeepsOnlyTheHashOfASecretAndItsRoomsUnderTheAddressItServesUntilItStartsAgain) {
    const auto folder = testFolder();
    // The file the first server picks by itself when no `--database` is given; the second is
    // pointed at it by name.
    const std::string database = "sqlite:" + (folder / "data" / "longdraw.sqlite3").string();
    std::string address, code;
    json welcome;
    {
        ServerProcess server{LONGDRAW_SERVER, folder, ""};
        address = "127.0.0.1:" + std::to_string(server.port);
        PlayClient host{static_cast<unsigned short>(server.port)};
        welcome = hello(host, "Host");
        host.send({{"type", "createRoom"}});
        code = host.waitFor("waiting")["code"];
        // Stopped with the room still open: it stays in the database, as after a crash.
        server.stop();
        // Read after the stop, when the process can write nothing more, so the whole log is
        // searched.
        EXPECT_EQ(server.errorsSoFar().find(welcome["secret"].get<std::string>()), std::string::npos);
    }
    const std::string id = welcome["playerId"], secret = welcome["secret"];
    ASSERT_EQ(secret.size(), 64u);
    // Opens a new connection for each look, so what it reads is what the database holds and not
    // something kept from an earlier query.
    const auto look = [&] { return server::openConnection(database, folder); };
    EXPECT_EQ(server::sqlText(
                  look()->query("SELECT server_address FROM rooms WHERE code = $1", {code}).at(0).at(0)),
              "ws://" + address + "/play")
        << "placed under the port it listens on";
    const auto players = look()->query("SELECT * FROM players", {});
    ASSERT_EQ(players.size(), 1u);
    // Goes through all columns, not just `secret_hash`, and searches inside each text, so a secret
    // stored as part of something longer is found too.
    for (const server::SqlValue& value : players[0]) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(text->find(secret), std::string::npos) << "the secret itself is kept nowhere";
        }
    }
    EXPECT_EQ(look()->query("SELECT secret_hash FROM players WHERE id = $1", {id}).at(0).at(0),
              server::SqlValue{server::playerSecretHash(secret)});

    {
        // This process listens on a free port of its own, so the first one's address is passed as
        // its public address. Rooms are stored under that address, which makes the room left open
        // count as this server's own.
        ServerProcess again{LONGDRAW_SERVER, folder,
                            "--database " + database + " --public-address " + address};
        const auto port = static_cast<unsigned short>(again.port);
        // An id without a secret, a known id with a wrong secret and an unknown id with a real
        // one. The last two get the same words, so the answer does not reveal which ids exist.
        const std::vector<std::pair<json, std::string>> thefts{
            {{{"playerId", id}}, "a playerId needs its secret"},
            {{{"playerId", id}, {"secret", std::string(64, 'a')}}, "unknown or its secret is wrong"},
            {{{"playerId", std::string(32, 'b')}, {"secret", secret}}, "unknown or its secret is wrong"},
        };
        for (const auto& [claim, refusal] : thefts) {
            PlayClient thief{port};
            json message{{"type", "hello"}, {"name", "Thief"}};
            message.update(claim);
            thief.send(message);
            const json answer = thief.next();
            EXPECT_EQ(answer["type"], "error") << answer;
            EXPECT_NE(answer.value("message", "").find(refusal), std::string::npos) << answer;
        }
        PlayClient owner{port};
        const json back = hello(owner, "Host", {{"playerId", id}, {"secret", secret}});
        EXPECT_EQ(back["playerId"], id);
        EXPECT_FALSE(back.contains("secret")) << "a secret is given once";
        again.stop();
        EXPECT_EQ(again.errorsSoFar().find(secret), std::string::npos);
    }
    EXPECT_TRUE(look()->query("SELECT code FROM rooms", {}).empty()) << "the new process holds none of them";
    // Still the owner's name: none of the refused hellos wrote "Thief" into the row.
    EXPECT_EQ(server::sqlText(look()->query("SELECT name FROM players WHERE id = $1", {id}).at(0).at(0)),
              "Host");
}

} // namespace
