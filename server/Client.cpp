/*
 * Reads and writes a connection's identity and seat under one lock, handing out copies so that no
 * caller keeps a reference into the guarded fields.
 */
#include "Client.h"

namespace server {

std::optional<PlayerInfo> Client::player() const {
    std::lock_guard guard{lock};
    return info;
}

void Client::setPlayer(PlayerInfo player) {
    std::lock_guard guard{lock};
    info = std::move(player);
}

Client::Seat Client::seat() const {
    std::lock_guard guard{lock};
    return current;
}

void Client::sit(std::shared_ptr<Match> match, int side) {
    std::lock_guard guard{lock};
    current = {std::move(match), side};
}

void Client::stand(const Match* match) {
    std::lock_guard guard{lock};
    // A late call for an earlier match must not empty a seat since taken in another.
    if (current.match.get() == match)
        current = {};
}

} // namespace server
