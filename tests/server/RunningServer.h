#pragma once

#include "MemoryResultStore.h"
#include "Server.h"
#include "StandInReferee.h"

#include <thread>

// The options of a server for a test: any free port on 127.0.0.1, two threads, the stand-in referee.
inline server::ServerOptions testServerOptions() {
    server::ServerOptions options;
    options.port = 0;
    options.threads = 2;
    options.match.referees = [] {
        return [](std::uint32_t seed) { return std::make_unique<StandInReferee>(seed); };
    };
    return options;
}

// The real server, in this process, with its results kept in memory.
class RunningServer {
public:
    explicit RunningServer(server::ServerOptions options = testServerOptions())
        : server(std::move(options), std::make_unique<MemoryResultStore>(results)),
          runner([this] { server.run(); }) {}
    // Keeping its results in `store`, `results` left empty.
    RunningServer(server::ServerOptions options, std::unique_ptr<server::ResultStore> store)
        : server(std::move(options), std::move(store)), runner([this] { server.run(); }) {}
    ~RunningServer() {
        server.stop();
        runner.join();
    }

    unsigned short port() const { return server.port(); }

    const std::shared_ptr<MemoryResults> results = std::make_shared<MemoryResults>();

private:
    server::Server server;
    std::thread runner;
};
