#include "Duelists.h"
#include "TestFolder.h"
#include "TestServer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// A request without any answer fails the test and gives JSON null, as there is no body to read. A
// wrong status or type is noted too, but the body is still parsed, and text that is not JSON
// throws.
json getJson(unsigned short port, const std::string& path) {
    httplib::Client http{"127.0.0.1", port};
    const auto answer = http.Get(path.c_str());
    EXPECT_TRUE(answer) << path;
    if (!answer)
        return nullptr;
    EXPECT_EQ(answer->status, 200) << path;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json") << path;
    return json::parse(answer->body);
}

// Left wins with two heads: 100 - 50 = 50, then 50 - 50 = 0, while right's power of 20 is below
// the 60 a body hit needs. Waiting for `matchEnd` on both sides keeps the caller from asking the
// server about a match still in play.
void playToTheEnd(Duelists& duel) {
    duel.shoot(duel.left, StandInReferee::headPower);
    duel.shoot(duel.right, 20);
    duel.shoot(duel.left, StandInReferee::headPower);
    duel.left.waitFor("matchEnd");
    duel.right.waitFor("matchEnd");
}

TEST(ServerHttp, HealthCountsTheMatchesInPlayAndThePlayersOnline) {
    RunningServer server;
    json health = getJson(server.port(), "/api/health");
    EXPECT_EQ(health["status"], "ok");
    EXPECT_TRUE(health["version"].is_string());
    EXPECT_EQ(health["matches"], 0);
    EXPECT_EQ(health["playersOnline"], 0);

    Duelists duel{server.port()};
    health = getJson(server.port(), "/api/health");
    EXPECT_EQ(health["matches"], 1);
    EXPECT_EQ(health["playersOnline"], 2);
    playToTheEnd(duel);
    // `duel` still holds both clients here, so it is the end of the match that brings the count to
    // 0, not a lost connection.
    EXPECT_EQ(getJson(server.port(), "/api/health")["matches"], 0);
}

TEST(ServerHttp, TheLeaderboardIsReadFromTheStore) {
    RunningServer server;
    Duelists duel{server.port()};
    playToTheEnd(duel);
    const json board = getJson(server.port(), "/api/leaderboard");
    // `board` is const, and indexing a const json array past its end is undefined, so a wrong size
    // has to stop the test here.
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0]["name"], "Left");
    EXPECT_EQ(board[0]["wins"], 1);
    EXPECT_EQ(board[0]["losses"], 0);
    EXPECT_GT(board[0]["rating"].get<double>(), 1500);
    EXPECT_EQ(board[1]["name"], "Right");
    EXPECT_EQ(board[1]["losses"], 1);
}

TEST(ServerHttp, AnswersWhatItDoesNotServeWithItsStatus) {
    RunningServer server;
    httplib::Client http{"127.0.0.1", server.port()};
    // The path exists but speaks WebSocket only: a plain GET is told to upgrade (426), not that
    // nothing is there (404).
    EXPECT_EQ(http.Get("/play")->status, 426);
    EXPECT_EQ(http.Get("/index.html")->status, 404); // no --site
    EXPECT_EQ(http.Post("/api/health", "", "text/plain")->status, 405);
}

TEST(ServerHttp, TheSiteIsServedWithItsTypesAndNothingOutsideIt) {
    const auto folder = testFolder();
    // The site is a folder inside the test's own, so `secret.txt` lies one step above it, a real
    // file that a path climbing out would reach.
    const auto site = folder / "site";
    std::filesystem::create_directories(site / "sub");
    for (const char* name : {"index.html", "longdraw.js", "longdraw.wasm", "longdraw.data", "icon.png",
                             "art.svg", "sub/list.json", "style.css", "sub/notes.txt"})
        std::ofstream{site / name} << "content of " << name;
    std::ofstream{folder / "secret.txt"} << "not for the site";
    // Both links lie inside the site but lead out of it, one to the file and one to the whole
    // parent folder. A check of the path's text alone would let them through, as neither needs a
    // "..".
    std::filesystem::create_symlink(folder / "secret.txt", site / "escape.txt");
    std::filesystem::create_directory_symlink(folder, site / "up");

    auto options = testServerOptions();
    options.site = site;
    RunningServer server{options};
    httplib::Client http{"127.0.0.1", server.port()};

    // The query takes no part in finding the file, and escapes are decoded first: %6C is "l", so
    // the last path names `sub/list.json`.
    const std::vector<std::pair<std::string, std::string>> served{
        {"/", "text/html; charset=utf-8"},
        {"/?room=ABCDEF", "text/html; charset=utf-8"},
        {"/longdraw.js", "text/javascript; charset=utf-8"},
        {"/longdraw.wasm", "application/wasm"},
        {"/longdraw.data", "application/octet-stream"},
        {"/icon.png", "image/png"},
        {"/art.svg", "image/svg+xml"},
        {"/sub/list.json", "application/json"},
        {"/style.css", "text/css; charset=utf-8"},
        {"/sub/notes.txt", "application/octet-stream"},
        {"/sub/%6Cist.json", "application/json"},
    };
    for (const auto& [path, type] : served) {
        const auto answer = http.Get(path.c_str());
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 200) << path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), type) << path;
        // `rfind` from position 0 can match only at the start, so this asks whether the body
        // begins with that text.
        EXPECT_EQ(answer->body.rfind("content of ", 0), 0u) << path;
    }
    // The ways out are dots written plainly or escaped (%2e is a dot, %2F a slash, %5c a
    // backslash) and the two links. The others name a folder, a missing file and an escape that is
    // not hexadecimal. Each gets the same 404, which does not tell whether something lies there.
    for (const char* outside :
         {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt",
          "/escape.txt", "/up/secret.txt", "/sub", "/missing.js", "/bad%zz", "/sub/..%5c..%5csecret.txt"}) {
        const auto answer = http.Get(outside);
        ASSERT_TRUE(answer) << outside;
        EXPECT_EQ(answer->status, 404) << outside;
        EXPECT_EQ(answer->body.find("not for the site"), std::string::npos) << outside;
    }
}

TEST(ServerHttp, WithACertificateItServesHttpsAndWss) {
    const auto certificates = TestCertificates::make(testFolder());
    auto options = testServerOptions();
    options.tls = server::TlsFiles{certificates.certificate, certificates.key};
    RunningServer server{options};

    httplib::SSLClient https{"127.0.0.1", server.port()};
    https.set_ca_cert_path(certificates.authority.string().c_str());
    // With verification on, the request succeeds only if the certificate the server shows was
    // issued under the test's authority.
    https.enable_server_certificate_verification(true);
    const auto health = https.Get("/api/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);

    PlayClient secure{server.port(), {.origin = "", .tlsAuthority = certificates.authority}};
    EXPECT_EQ(hello(secure, "Secure")["token"].get<std::string>().size(), 32u);

    // Plain HTTP on the TLS port must get no HTTP answer at all, not even one with an error
    // status.
    httplib::Client plain{"127.0.0.1", server.port()};
    EXPECT_FALSE(plain.Get("/api/health"));
}

TEST(ServerHttp, AWebSocketFromAnOriginNotAllowedIsRefused) {
    auto options = testServerOptions();
    options.allowedOrigins = {"https://play.example"};
    RunningServer server{options};
    const std::string own = "http://127.0.0.1:" + std::to_string(server.port());
    const std::vector<std::pair<std::string, int>> origins{
        {"", 101},
        {own, 101},
        {"https://play.example", 101},
        {"https://play.example.evil", 403},
        {"http://elsewhere.example", 403},
        {"null", 403},
    };
    for (const auto& [origin, status] : origins)
        EXPECT_EQ(PlayClient::upgradeStatus(server.port(), origin), status) << origin;
}

TEST(ServerHttp, AServerThatCannotStartSaysWhyInOneLine) {
    RunningServer taken;
    const auto folder = testFolder();
    std::ofstream{folder / "broken.pem"}
        << "-----BEGIN CERTIFICATE-----\nnot one\n-----END CERTIFICATE-----\n";
    struct Case {
        std::string what;
        std::function<void(server::ServerOptions&)> change;
        std::string message;
    };
    // `message` is only how the text must begin, so details such as a library's reason may follow
    // it. `taken` lives until the end of the test and so keeps its port in use for the first case.
    const std::vector<Case> cases{
        {"a port in use", [&](auto& o) { o.port = taken.port(); },
         "cannot listen on 127.0.0.1:" + std::to_string(taken.port()) + ": Address already in use"},
        {"a bad address", [](auto& o) { o.address = "localhost.invalid"; },
         "--listen: \"localhost.invalid\" is not an IP address"},
        {"a bad certificate",
         [&](auto& o) {
             o.tls = server::TlsFiles{folder / "broken.pem", folder / "broken.pem"};
         },
         "--tls-cert: cannot use " + (folder / "broken.pem").string()},
        {"no site", [&](auto& o) { o.site = folder / "missing"; },
         "--site: " + (folder / "missing").string() + " is not a folder"},
    };
    for (const auto& one : cases) {
        // Fresh options for each case, so that one case's bad value cannot cause the next one's
        // failure.
        auto options = testServerOptions();
        one.change(options);
        try {
            // The server is never run: a problem has to be thrown by the constructor, and getting
            // past it is the failure.
            server::Server server{options,
                                  std::make_unique<MemoryResultStore>(std::make_shared<MemoryResults>())};
            ADD_FAILURE() << one.what << " started";
        } catch (const server::StartError& failure) {
            EXPECT_EQ(std::string{failure.what()}.rfind(one.message, 0), 0u)
                << one.what << ": " << failure.what();
            EXPECT_EQ(std::string{failure.what()}.find('\n'), std::string::npos) << one.what;
        }
    }
}

} // namespace
