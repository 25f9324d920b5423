#pragma once

#include "platform/OnlineSocket.h"

namespace platform {

// WebSockets through the page's own (emscripten's websocket API). The browser verifies a wss server's
// certificate; the page adds the size limit (a larger message closes the socket, 1009) and the connection's
// time limit, checked at each drain. Its events come between frames, on the main thread.
class BrowserSocketConnector : public SocketConnector {
public:
    explicit BrowserSocketConnector(SocketLimits limits = {}) : limits(std::move(limits)) {}
    std::unique_ptr<OnlineSocket> connect(const std::string& url) override;

private:
    SocketLimits limits;
};

} // namespace platform
