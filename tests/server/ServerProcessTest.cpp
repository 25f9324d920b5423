#include "Duelists.h"
#include "RunningServer.h"
#include "TestFolder.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sstream>
#include <sys/wait.h>

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in{file};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ServerRun {
    int status;
    std::string out, err;
};

ServerRun runServer(const std::string& arguments) {
    const auto folder = testFolder();
    const std::string command = std::string{LONGDRAW_SERVER} + " --data-dir '" + (folder / "data").string() +
                                "' " + arguments + " >'" + (folder / "out").string() + "' 2>'" +
                                (folder / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(folder / "out"), readAll(folder / "err")};
}

TEST(ServerProcess, WhatStopsTheStartIsOneLineAndStatus2) {
    RunningServer taken;
    const auto folder = testFolder();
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
         {"--listen", "--database", "--data-dir", "--site", "--tls-cert", "--tls-key", "--allowed-origin",
          "--threads", "--turn-seconds", "--rejoin-seconds", "--public-address"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(ServerProcess, KeepsAMatchsResultInItsOwnDatabaseAndStopsOnSigterm) {
    const auto folder = testFolder();
    const std::string command = "echo $$; exec " + std::string{LONGDRAW_SERVER} +
                                " --listen 127.0.0.1:0 --data-dir '" + (folder / "data").string() + "' 2>'" +
                                (folder / "err").string() + "'";
    FILE* server = ::popen(command.c_str(), "r");
    ASSERT_NE(server, nullptr);
    int pid = 0;
    char line[256] = {};
    ASSERT_EQ(std::fscanf(server, "%d\n", &pid), 1);
    ASSERT_NE(std::fgets(line, sizeof line, server), nullptr) << readAll(folder / "err");
    const std::string serving = line;
    const auto colon = serving.rfind(':');
    ASSERT_NE(colon, std::string::npos) << serving;
    const int port = std::stoi(serving.substr(colon + 1));

    httplib::Client http{"127.0.0.1", port};
    const auto health = http.Get("/api/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(http.Get("/api/leaderboard")->body, "[]");
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "longdraw.sqlite3"));

    {
        Duelists duel{static_cast<unsigned short>(port)};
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

    ::kill(pid, SIGTERM);
    const int status = ::pclose(server);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
