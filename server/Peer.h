#pragma once

#include <string>

namespace server {

// One client's open connection as the rooms and matches see it. Every call may come from any thread: the
// connection queues it on its own strand, and sends keep the order they were asked in.
class Peer {
public:
    virtual ~Peer() = default;

    virtual void send(std::string text) = 0;
    // Answers the last message with `error`; the fifth refusal in a row closes the connection.
    virtual void refuse(std::string message) = 0;
    // The last message was taken: the count of refusals in a row starts again.
    virtual void accepted() = 0;
    // Closes the connection as a breach of the protocol (1008), once what was sent before has gone.
    virtual void close() = 0;
};

} // namespace server
