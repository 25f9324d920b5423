#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What happened to a socket since the last drain, in the order it happened.
struct SocketEvent {
    enum class Kind { Opened, Message, Closed };
    Kind kind = Kind::Message;
    // A message's text; for Closed, why, in words a player can read ("the server closed the connection").
    std::string text;
    // For Closed: the WebSocket close code the server sent (1000 normal, 1008 refused, 1009 too big), 0 when
    // the connection failed or broke without one.
    int closeCode = 0;
};

// What a connection may take. The defaults are the game's; tests shorten the waits and name their own
// certificate authority.
struct SocketLimits {
    // From the start to an open socket: the name lookup, the connection, TLS and the WebSocket handshake.
    long connectTimeoutMs = 10'000;
    // An open socket that hears nothing (not even the answer to a ping) this long is taken as broken.
    long idleTimeoutMs = 20'000;
    // The largest message read; a larger one closes the socket (1009).
    std::size_t maxMessageBytes = 4096;
    // Trusted certificate authorities in place of the system's, when set (wss only).
    std::filesystem::path certificateAuthorities;
};

// One WebSocket to a game server, text messages only. Everything is called on the main thread: send()
// queues a message (dropped once the socket is closed), drain() hands over what arrived since the last
// call (called once per frame), close() ends it; its Closed event, with the reason, is the last it gives.
class OnlineSocket {
public:
    virtual ~OnlineSocket() = default;
    virtual void send(const std::string& text) = 0;
    virtual std::vector<SocketEvent> drain() = 0;
    virtual void close() = 0;
};

// Opens sockets. A socket starts connecting at once; Opened or Closed follows in a later drain.
class SocketConnector {
public:
    virtual ~SocketConnector() = default;
    // `url` is ws:// or wss:// (checked with parseSocketUrl before).
    virtual std::unique_ptr<OnlineSocket> connect(const std::string& url) = 0;
};

// The parts of a ws:// or wss:// address.
struct SocketUrl {
    bool secure = false;
    std::string host;
    // The port given, else 80 for ws and 443 for wss.
    int port = 0;
    // The path and query, "/" when none.
    std::string target = "/";
};

// Reads a ws:// or wss:// address: a host name or IPv4 address (an IPv6 one in brackets), an optional
// port from 1 to 65535, an optional path; no user name, no fragment, no spaces or control characters.
// Nothing, with `why` saying what is wrong, for anything else.
std::optional<SocketUrl> parseSocketUrl(const std::string& url, std::string& why);

} // namespace platform
