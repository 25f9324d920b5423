#pragma once

#include "platform/OnlineSocket.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A socket for tests: what the game sends is kept in `sent`, and the test plays the server with
// opened(), receive() and closedBy(); each reaches the game at its next drain.
class ScriptedSocket : public OnlineSocket {
public:
    void send(const std::string& text) override {
        if (!isClosed)
            sent.push_back(text);
    }
    std::vector<SocketEvent> drain() override { return std::exchange(events, {}); }
    void close() override {
        if (!isClosed)
            closedBy("closed by the game", 1000);
    }

    void opened() { events.push_back({SocketEvent::Kind::Opened, {}, 0}); }
    void receive(const std::string& text) { events.push_back({SocketEvent::Kind::Message, text, 0}); }
    void closedBy(const std::string& reason, int code = 0) {
        isClosed = true;
        events.push_back({SocketEvent::Kind::Closed, reason, code});
    }
    bool closed() const { return isClosed; }

    std::vector<std::string> sent;

private:
    std::vector<SocketEvent> events;
    bool isClosed = false;
};

// Hands out scripted sockets and keeps them, newest last, for the test to play the server on. The sockets
// live as long as the connector, so a test can still look at one the game has let go.
class ScriptedSocketConnector : public SocketConnector {
public:
    std::unique_ptr<OnlineSocket> connect(const std::string& url) override {
        urls.push_back(url);
        auto socket = std::make_shared<ScriptedSocket>();
        sockets.push_back(socket);
        return std::make_unique<Handle>(socket);
    }

    ScriptedSocket& newest() { return *sockets.back(); }

    std::vector<std::string> urls;
    std::vector<std::shared_ptr<ScriptedSocket>> sockets;

private:
    class Handle : public OnlineSocket {
    public:
        explicit Handle(std::shared_ptr<ScriptedSocket> socket) : socket(std::move(socket)) {}
        void send(const std::string& text) override { socket->send(text); }
        std::vector<SocketEvent> drain() override { return socket->drain(); }
        void close() override { socket->close(); }

    private:
        std::shared_ptr<ScriptedSocket> socket;
    };
};

} // namespace platform
