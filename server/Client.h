#pragma once

#include "Peer.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class Match;

// Who a player is once it said hello.
struct PlayerInfo {
    std::string id; // kept in the client's store, or given by the server
    std::string name;
    std::string token; // for coming back to a match after a drop
};

// One connection's player: who it is and which match it sits in. Read from the connection's, the lobby's and
// the match's strands, so its fields are behind a lock.
class Client {
public:
    explicit Client(std::weak_ptr<Peer> peer) : connection(std::move(peer)) {}

    // The connection, null once it has gone.
    std::shared_ptr<Peer> peer() const { return connection.lock(); }

    std::optional<PlayerInfo> player() const;
    void setPlayer(PlayerInfo info);

    struct Seat {
        std::shared_ptr<Match> match;
        int side = 0;
    };
    Seat seat() const;
    void sit(std::shared_ptr<Match> match, int side);
    // Leaves the seat, when it is still in `match`.
    void stand(const Match* match);

private:
    std::weak_ptr<Peer> connection;
    mutable std::mutex lock;
    std::optional<PlayerInfo> info;
    Seat current;
};

} // namespace server
