#pragma once

#include "MatchSettings.h"
#include "storage/ResultStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct TlsFiles {
    std::filesystem::path certificate; // PEM, the chain from the server's own certificate up
    std::filesystem::path key;         // PEM, unencrypted
};

struct ServerOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8765; // 0: any free port (tests)
    std::optional<std::filesystem::path> site;
    // Browser origins ("https://example.org") allowed to open /play besides the server's own host.
    std::vector<std::string> allowedOrigins;
    std::optional<TlsFiles> tls; // wss and https only when given
    // HOST:PORT where players reach this process (behind a load balancer, its own address there), kept
    // with its rooms for the other processes on the database; "" for the address it listens on.
    std::string publicAddress;
    int threads = 1; // for the network, and as many for the matches
    MatchSettings match;
};

// Why the server could not start, in one line: a port in use, a certificate that does not load, a site
// folder that is not there.
class StartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's server: WebSocket play at /play, /api/health, /api/leaderboard and the browser build at "/",
// on one port. It listens once constructed; run() serves until stop().
class Server {
public:
    // Throws StartError.
    Server(ServerOptions options, std::unique_ptr<ResultStore> store);
    // After run() has returned.
    ~Server();

    unsigned short port() const;
    // Serves on `threads` threads until stop() (or SIGINT or SIGTERM after stopOnSignals()); returns then.
    void run();
    // Stops serving; any thread. Matches in play end without a result.
    void stop();
    void stopOnSignals();

    struct Parts;

private:
    std::unique_ptr<Parts> parts;
};

} // namespace server
