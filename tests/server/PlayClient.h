#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

// The protocol's client as a test drives it: one WebSocket to /play on 127.0.0.1, over TLS when given the
// certificate authority to trust. Every wait has a deadline far above what a loaded machine needs, and
// throws when it passes.
class PlayClient {
public:
    struct Options {
        std::string origin;                                // sent as Origin when not empty
        std::optional<std::filesystem::path> tlsAuthority; // wss, trusting this authority
    };

    // Connects and upgrades; throws when it cannot.
    explicit PlayClient(unsigned short port, const Options& options = {});
    ~PlayClient();

    // The HTTP status the server answers an upgrade to /play with `origin` (101 when it switches).
    static int upgradeStatus(unsigned short port, const std::string& origin);

    void send(const nlohmann::json& message);
    // Sends the text as one frame as it is; a server that closes meanwhile is no error here.
    void sendText(const std::string& text);

    // The next message; throws when the connection closes or none comes in time.
    nlohmann::json next();
    // The next message of `type`, passing over others.
    nlohmann::json waitFor(const std::string& type);
    // Reads until the server closes: its close code, or nothing when the connection ends without one.
    // Every message read on the way is counted in `messagesBeforeClose`.
    std::optional<int> closeCode();
    int messagesBeforeClose = 0;
    int errorsBeforeClose = 0;

    // Ends the TCP connection at once, as a lost network does.
    void drop();

    struct Connection;

private:
    std::unique_ptr<Connection> connection;
};

constexpr auto playClientPatience = std::chrono::seconds(60);
