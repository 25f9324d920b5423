#pragma once

#include "platform/OnlineSocket.h"

namespace platform {

// WebSockets through Boost.Beast, each on a worker thread of its own; wss with OpenSSL, the server's
// certificate verified against the system's authorities (or `certificateAuthorities`) and its host name,
// SNI sent. A message larger than the limit closes the socket (1009); the connection as a whole and an open
// socket that hears nothing (pings unanswered) time out. Destroying a socket stops its worker at once.
class BeastSocketConnector : public SocketConnector {
public:
    explicit BeastSocketConnector(SocketLimits limits = {}) : limits(std::move(limits)) {}
    std::unique_ptr<OnlineSocket> connect(const std::string& url) override;

private:
    SocketLimits limits;
};

} // namespace platform
