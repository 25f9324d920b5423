/*
 * Takes a client from its hello to a seat in a match. The public calls post to one strand, so the
 * waiting places and tokens need no lock. Database work goes to the store's worker and posts its
 * answer back to the strand, where the state is checked again because it may have changed
 * meanwhile. An admitted client waits in the quick slot or in a room until pair() starts a match
 * and files both players' tokens, which lead a later hello back to the seat.
 */
#include "Lobby.h"

#include "PlayerSecret.h"
#include "ServerMessages.h"
#include "SystemRandom.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <iostream>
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
        // Hello comes before the player check, as it is what gives the client its player.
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
        // A secret check may still be running for this client; with the entry gone, admit() stops
        // when the answer arrives.
        greeting.erase(client);
        stopWaiting(client);
        // Only an admitted client was counted, so one that left before its welcome must not be
        // subtracted.
        if (client->player())
            --context.counters.playersOnline;
        if (const auto seat = client->seat(); seat.match)
            seat.match->dropped(seat.side, client);
    });
}

void Lobby::startMatch(std::array<std::shared_ptr<Client>, 2> clients) {
    boost::asio::post(strand, [this, clients] {
        // Both clients are checked before either is changed, so a failed check leaves the lobby as
        // it was. A seat in a finished match does not count against a client.
        for (const auto& client : clients) {
            const auto seat = client->seat();
            if (!client->peer() || (seat.match && !seat.match->isOver()))
                return;
        }
        // A client may have begun to wait again since the rematch was asked for; left there, it
        // could be paired a second time.
        for (const auto& client : clients)
            stopWaiting(client);
        pair(clients);
    });
}

void Lobby::hello(const std::shared_ptr<Client>& client, const Hello& hello) {
    if (client->player() || greeting.contains(client))
        return refuse(client, "hello was already said");
    if (!hello.playerId) {
        const PlayerRecord player{randomHex32(), hello.name};
        const std::string secret = newPlayerSecret();
        // Only the hash goes to the store; the secret itself goes to the client, once, in the
        // welcome. The welcome does not wait for this write.
        context.store.post(
            [player, hash = playerSecretHash(secret)](ResultStore& store) { store.addPlayer(player, hash); });
        // admit() gives up on a client that is not in this set, so it is entered even though
        // nothing is awaited here.
        greeting.insert(client);
        return admit(client, hello, player.id, secret);
    }
    if (!hello.secret)
        return refuse(client, "a playerId needs its secret");
    // The hash is read on the store's thread; the answer comes back here.
    greeting.insert(client);
    context.store.post([this, client, hello](ResultStore& store) {
        const PlayerRecord player{*hello.playerId, hello.name};
        std::optional<std::string> refusal;
        // Failures are caught here rather than left to the worker, so that the client still gets
        // an answer and leaves the greeting set.
        try {
            const auto hash = store.playerSecretHash(player.id);
            if (hash && secretMatches(*hello.secret, *hash))
                store.ensurePlayer(player);
            else
                refusal = "this playerId is unknown or its secret is wrong";
        } catch (const std::exception& failure) {
            std::cerr << "longdraw-server: database: " << failure.what() << '\n';
            refusal = "the server cannot check players now; try again later";
        }
        boost::asio::post(strand, [this, client, hello, refusal] {
            if (refusal) {
                // Lets the client say hello again with another id or secret.
                greeting.erase(client);
                return refuse(client, *refusal);
            }
            admit(client, hello, *hello.playerId, std::nullopt);
        });
    });
}

void Lobby::admit(const std::shared_ptr<Client>& client, const Hello& hello, const std::string& playerId,
                  const std::optional<std::string>& newSecret) {
    if (greeting.erase(client) == 0)
        return; // gone while its secret was checked
    // Forgets matches that are over or destroyed. This must come before the lookup below, whose
    // iterator it could otherwise invalidate.
    std::erase_if(tokens, [](const auto& entry) {
        const auto match = entry.second.match.lock();
        return !match || match->isOver();
    });
    const auto place = hello.token ? tokens.find(*hello.token) : tokens.end();
    // A known token is kept, so its entry still leads to the seat after another drop; an unknown
    // one is replaced, not refused.
    const std::string token = place != tokens.end() ? *hello.token : randomHex32();
    PlayerInfo player{playerId, hello.name, token};
    client->setPlayer(player);
    ++context.counters.playersOnline;
    // Sent before rejoin(), which queues the match's own messages, so the welcome goes first.
    send(client, messages::welcome(player.id, player.token, newSecret));
    if (place != tokens.end())
        if (const auto match = place->second.match.lock())
            match->rejoin(place->second.side, client);
}

// More than a test: a client still seated in a finished match is taken out of it here.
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
        // standUp() only queues the match's part on its strand, so the client's own part is done
        // here, before it can be seated elsewhere.
        seat.match->standUp(seat.side, client);
        client->stand(seat.match.get());
    }
    return true;
}

void Lobby::quick(const std::shared_ptr<Client>& client) {
    if (!mayWait(client))
        return;
    // A waiter whose connection has gone is not paired; the new client takes its place below.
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
    // Draws again while the code is taken, but looks only at the rooms of this process.
    do
        code = randomRoomCode();
    while (rooms.contains(code));
    rooms.emplace(code, client);
    // The code is told once the other processes can find it; without the database the room still works
    // here.
    context.store.post([this, client, code, url = publicUrl](ResultStore& store) {
        const auto tell = [&] {
            boost::asio::post(strand, [this, client, code] {
                // The room may have been joined or closed while the store worked; its owner is
                // then told nothing.
                if (const auto room = rooms.find(code); room != rooms.end() && room->second == client)
                    send(client, messages::waitingInRoom(code));
            });
        };
        try {
            store.placeRoom(code, url);
        } catch (const std::exception&) {
            // Tells the owner on failure too, then passes the exception on to the worker.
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
    // Asked last because it can take the client out of a finished match, which a wrong code should
    // not do.
    if (!mayWait(client))
        return;
    // A copy, since stopWaiting() erases the entry that room points to.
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
            // Keeps a failed lookup apart from a code that no process holds, as the two get
            // different refusals.
            looked = false;
        }
        boost::asio::post(strand, [this, client, code, place, looked] {
            if (!looked)
                return refuse(client, "the rooms of the other servers cannot be looked up now; try again");
            // The database can still name this process for a room it no longer has; redirecting
            // there would bring the client back to the same lookup.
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
            // The code is copied into the job before the entry that holds it is erased.
            context.store.post([code = room->first](ResultStore& store) { store.dropRoom(code); });
            room = rooms.erase(room);
        } else
            ++room;
}

void Lobby::pair(std::array<std::shared_ptr<Client>, 2> clients) {
    const auto match = Match::start(
        {context.matchThreads.next(), context.settings, context.store, context.counters, *this}, clients);
    // Assignment replaces an older entry, so after a rematch the same token leads to the new
    // match. The first client of the array has side 0.
    for (int side = 0; side < 2; ++side)
        tokens[match->token(side)] = {match, side};
}

} // namespace server
