#pragma once

#include "TestFolder.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A certificate authority and a server certificate for 127.0.0.1 that it signed, made with the openssl
// tool in the test's folder.
struct TestCertificates {
    std::filesystem::path authority;
    std::filesystem::path certificate;
    std::filesystem::path key;

    static TestCertificates make(const std::filesystem::path& folder) {
        const std::string dir = folder.string();
        std::ofstream{folder / "server.ext"} << "subjectAltName=IP:127.0.0.1\n";
        const std::string curve = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string commands =
            "cd '" + dir + "' && openssl req -x509" + curve +
            " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Long Draw test authority' 2>/dev/null && openssl "
            "req" +
            curve + " -keyout server.key -out server.csr -subj '/CN=127.0.0.1' 2>/dev/null && " +
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 " +
            "-extfile server.ext -out server.pem 2>/dev/null";
        EXPECT_EQ(std::system(commands.c_str()), 0) << "openssl could not make the test certificates";
        return {folder / "ca.pem", folder / "server.pem", folder / "server.key"};
    }
};

// An HTTP (or HTTPS) server on 127.0.0.1 at a free port, serving the routes a test gives it from a thread
// of its own. A handler may wait in stall() until the server stops.
class TestServer {
public:
    explicit TestServer(std::unique_ptr<httplib::Server> made) : server(std::move(made)) {}
    ~TestServer() {
        {
            const std::lock_guard hold{lock};
            stopping = true;
        }
        woken.notify_all();
        server->stop();
        if (thread.joinable())
            thread.join();
    }

    httplib::Server& routes() { return *server; }

    void start() {
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread{[this] { server->listen_after_bind(); }};
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string address(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }

    // Holds a handler until the server stops (or a minute passes).
    void stall() {
        std::unique_lock hold{lock};
        woken.wait_for(hold, std::chrono::minutes(1), [this] { return stopping; });
    }

    int port = 0;

private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::mutex lock;
    std::condition_variable woken;
    bool stopping = false;
};
