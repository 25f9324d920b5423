#pragma once

#include "Client.h"
#include "ClientMessage.h"
#include "MatchSettings.h"
#include "StoreWorker.h"

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <memory>

namespace server {

class Lobby;

// One duel between two seated players, refereed by the server: the turn clock, the launches, drops and
// returns, the result written to the store, and a rematch. Everything runs on the match's own strand; the
// public calls may come from any thread and only queue work there.
class Match : public std::enable_shared_from_this<Match> {
public:
    struct Context {
        boost::asio::io_context& network;
        const MatchSettings& settings;
        StoreWorker& store;
        ServerCounters& counters;
        Lobby& lobby;
    };

    // Seats `clients[side]` and sends both the start of the match and its first turn.
    static std::shared_ptr<Match> start(Context context, std::array<std::shared_ptr<Client>, 2> clients);

    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // A launch, rematch or leave of the player at `side`.
    void receive(int side, std::shared_ptr<Client> client, ClientMessage message);
    // The connection of `client` at `side` has gone: its seat waits for it.
    void dropped(int side, std::shared_ptr<Client> client);
    // `client` said hello with the token of `side`: it takes the seat again and gets the match as it stands.
    void rejoin(int side, std::shared_ptr<Client> client);
    // Leaves a finished match for another one; the other player hears that this one left.
    void standUp(int side, std::shared_ptr<Client> client);

    const std::string& token(int side) const { return players[side].token; }
    bool isOver() const { return over; }

private:
    struct Seat {
        std::weak_ptr<Client> client;
        bool waitingForReturn = false;
        bool wantsRematch = false;
    };

    Match(Context context, std::array<std::shared_ptr<Client>, 2> clients);

    void begin();
    void beginTurn();
    void onTurnClock(unsigned turnNumber);
    void launch(int side, const Launch& launch);
    void leave(int side, const std::shared_ptr<Client>& client);
    bool isSeated(int side, const std::shared_ptr<Client>& client) const;
    void askRematch(int side, const std::shared_ptr<Client>& client);
    void end(int winner, const std::string& reason);
    void sendStart(int side);
    void sendTurn(int side);
    void sendTo(int side, const std::string& text);
    void sendToBoth(const std::string& text);
    int secondsLeft() const;

    Context context;
    boost::asio::strand<boost::asio::io_context::executor_type> strand;
    boost::asio::steady_timer turnClock;
    std::array<boost::asio::steady_timer, 2> returnClocks;
    std::array<PlayerInfo, 2> players;
    std::array<Seat, 2> seats;
    std::string id;
    std::uint32_t seed;
    std::unique_ptr<Referee> referee;
    std::vector<LaunchRecord> launches;
    unsigned turnNumber = 0;
    std::chrono::steady_clock::time_point turnEnds;
    std::atomic<bool> over{false};
};

} // namespace server
