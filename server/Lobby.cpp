#include "Lobby.h"

#include "ServerMessages.h"
#include "SystemRandom.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <utility>

namespace server {
namespace {

void refuse(const std::shared_ptr<Client>& client, const std::string& message) {
    if (auto peer = client->peer())
        peer->refuse(message);
}

void send(const std::shared_ptr<Client>& client, const std::string& text) {
    if (auto peer = client->peer()) {
        peer->accepted();
        peer->send(text);
    }
}

} // namespace

Lobby::Lobby(Context lobbyContext)
    : context(std::move(lobbyContext)), strand(boost::asio::make_strand(context.network)) {}

void Lobby::receive(std::shared_ptr<Client> client, ClientMessage message) {
    boost::asio::post(strand, [this, client = std::move(client), message = std::move(message)] {
        if (const auto* hi = std::get_if<Hello>(&message))
            return hello(client, *hi);
        if (!client->player())
            return refuse(client, "say hello first");
        if (std::holds_alternative<QuickMatch>(message))
            quick(client);
        else if (std::holds_alternative<CreateRoom>(message))
            createRoom(client);
        else if (const auto* joining = std::get_if<JoinRoom>(&message))
            join(client, joining->code);
        else if (std::holds_alternative<Leave>(message))
            leave(client);
        else
            refuse(client, "you are not in a match");
    });
}

void Lobby::disconnected(std::shared_ptr<Client> client) {
    boost::asio::post(strand, [this, client = std::move(client)] {
        stopWaiting(client);
        if (client->player())
            --context.counters.playersOnline;
        if (const auto seat = client->seat(); seat.match)
            seat.match->dropped(seat.side, client);
    });
}

void Lobby::startMatch(std::array<std::shared_ptr<Client>, 2> clients) {
    boost::asio::post(strand, [this, clients] {
        for (const auto& client : clients) {
            const auto seat = client->seat();
            if (!client->peer() || (seat.match && !seat.match->isOver()))
                return;
        }
        for (const auto& client : clients)
            stopWaiting(client);
        pair(clients);
    });
}

void Lobby::hello(const std::shared_ptr<Client>& client, const Hello& hello) {
    if (client->player())
        return refuse(client, "hello was already said");
    std::erase_if(tokens, [](const auto& entry) {
        const auto match = entry.second.match.lock();
        return !match || match->isOver();
    });
    const auto place = hello.token ? tokens.find(*hello.token) : tokens.end();
    const std::string token = place != tokens.end() ? *hello.token : randomHex32();
    PlayerInfo player{hello.playerId.value_or(randomHex32()), hello.name, token};
    client->setPlayer(player);
    ++context.counters.playersOnline;
    context.store.post(
        [record = PlayerRecord{player.id, player.name}](ResultStore& store) { store.ensurePlayer(record); });
    send(client, messages::welcome(player.id, player.token));
    if (place != tokens.end())
        if (const auto match = place->second.match.lock())
            match->rejoin(place->second.side, client);
}

bool Lobby::mayWait(const std::shared_ptr<Client>& client) {
    if (quickWaiter == client ||
        std::any_of(rooms.begin(), rooms.end(), [&](const auto& room) { return room.second == client; })) {
        refuse(client, "you are already waiting");
        return false;
    }
    if (const auto seat = client->seat(); seat.match) {
        if (!seat.match->isOver()) {
            refuse(client, "you are in a match");
            return false;
        }
        seat.match->standUp(seat.side, client);
        client->stand(seat.match.get());
    }
    return true;
}

void Lobby::quick(const std::shared_ptr<Client>& client) {
    if (!mayWait(client))
        return;
    if (quickWaiter && quickWaiter->peer()) {
        pair({std::exchange(quickWaiter, nullptr), client});
        return;
    }
    quickWaiter = client;
    send(client, messages::waitingForAnyone());
}

void Lobby::createRoom(const std::shared_ptr<Client>& client) {
    if (!mayWait(client))
        return;
    std::string code;
    do
        code = randomRoomCode();
    while (rooms.contains(code));
    rooms.emplace(code, client);
    // The code is told once the other processes can find it; without the database the room still works
    // here.
    context.store.post([this, client, code, url = publicUrl](ResultStore& store) {
        const auto tell = [&] {
            boost::asio::post(strand, [this, client, code] {
                if (const auto room = rooms.find(code); room != rooms.end() && room->second == client)
                    send(client, messages::waitingInRoom(code));
            });
        };
        try {
            store.placeRoom(code, url);
        } catch (const std::exception&) {
            tell();
            throw;
        }
        tell();
    });
}

void Lobby::join(const std::shared_ptr<Client>& client, const std::string& code) {
    const auto room = rooms.find(code);
    if (room == rooms.end())
        return redirect(client, code);
    if (!room->second->peer())
        return refuse(client, "there is no room " + code);
    if (room->second == client)
        return refuse(client, "this is your own room");
    if (!mayWait(client))
        return;
    const auto owner = room->second;
    stopWaiting(owner);
    pair({owner, client});
}

void Lobby::redirect(const std::shared_ptr<Client>& client, const std::string& code) {
    context.store.post([this, client, code](ResultStore& store) {
        std::optional<std::string> place;
        bool looked = true;
        try {
            place = store.roomPlace(code);
        } catch (const std::exception&) {
            looked = false;
        }
        boost::asio::post(strand, [this, client, code, place, looked] {
            if (!looked)
                return refuse(client, "the rooms of the other servers cannot be looked up now; try again");
            if (!place || *place == publicUrl)
                return refuse(client, "there is no room " + code);
            send(client, messages::redirect(*place, code));
        });
    });
}

void Lobby::leave(const std::shared_ptr<Client>& client) {
    const bool waiting =
        quickWaiter == client ||
        std::any_of(rooms.begin(), rooms.end(), [&](const auto& room) { return room.second == client; });
    if (!waiting)
        return refuse(client, "you are not waiting for a match");
    stopWaiting(client);
    if (auto peer = client->peer())
        peer->accepted();
}

void Lobby::stopWaiting(const std::shared_ptr<Client>& client) {
    if (quickWaiter == client)
        quickWaiter.reset();
    for (auto room = rooms.begin(); room != rooms.end();)
        if (room->second == client) {
            context.store.post([code = room->first](ResultStore& store) { store.dropRoom(code); });
            room = rooms.erase(room);
        } else
            ++room;
}

void Lobby::pair(std::array<std::shared_ptr<Client>, 2> clients) {
    const auto match = Match::start(
        {context.matchThreads.next(), context.settings, context.store, context.counters, *this}, clients);
    for (int side = 0; side < 2; ++side)
        tokens[match->token(side)] = {match, side};
}

} // namespace server
