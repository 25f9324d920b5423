#pragma once

#include "Client.h"
#include "ClientMessage.h"
#include "Match.h"

#include <boost/asio/strand.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace server {

// Where players meet: hello, quick match, private rooms by code, and the tokens that bring a dropped player
// back to its match. Runs on a strand of its own; the public calls may come from any thread.
class Lobby {
public:
    struct Context {
        boost::asio::io_context& network;
        MatchThreads& matchThreads;
        const MatchSettings& settings;
        StoreWorker& store;
        ServerCounters& counters;
    };

    explicit Lobby(Context context);

    // The WebSocket URL players reach this process at, kept with its rooms so the other processes on the
    // same database send their players here. Before the server runs.
    void serveAt(std::string url) { publicUrl = std::move(url); }

    // A message of `client` that is not for its match.
    void receive(std::shared_ptr<Client> client, ClientMessage message);
    // The connection of `client` has gone.
    void disconnected(std::shared_ptr<Client> client);
    // Seats both clients in a new match, if both are still connected and free.
    void startMatch(std::array<std::shared_ptr<Client>, 2> clients);

private:
    void hello(const std::shared_ptr<Client>& client, const Hello& hello);
    // Gives the client its player, once its id is new or proven by its secret.
    void admit(const std::shared_ptr<Client>& client, const Hello& hello, const std::string& playerId,
               const std::optional<std::string>& newSecret);
    void quick(const std::shared_ptr<Client>& client);
    void createRoom(const std::shared_ptr<Client>& client);
    void join(const std::shared_ptr<Client>& client, const std::string& code);
    // A code no room here has: the database may know the process that holds it.
    void redirect(const std::shared_ptr<Client>& client, const std::string& code);
    void leave(const std::shared_ptr<Client>& client);
    // Whether `client` may wait for a match: it said hello, waits nowhere, and plays no match (a finished
    // one it leaves). Refuses it otherwise.
    bool mayWait(const std::shared_ptr<Client>& client);
    void stopWaiting(const std::shared_ptr<Client>& client);
    void pair(std::array<std::shared_ptr<Client>, 2> clients);

    Context context;
    std::string publicUrl;
    boost::asio::strand<boost::asio::io_context::executor_type> strand;
    std::set<std::shared_ptr<Client>> greeting; // said hello, not yet welcomed
    std::shared_ptr<Client> quickWaiter;
    std::map<std::string, std::shared_ptr<Client>> rooms;
    struct Place {
        std::weak_ptr<Match> match;
        int side = 0;
    };
    std::map<std::string, Place> tokens;
};

} // namespace server
