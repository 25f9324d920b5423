/*
 * Runs one duel as a chain of handlers on the match's strand, each holding a shared_ptr that keeps
 * the match alive. A launch or the end of the turn clock plays the turn through the referee, after
 * which either beginTurn() or end() follows. A dropped seat starts a return clock: rejoin() stops
 * it, and its end forfeits the match. Handlers check the over flag before they call end(), so the
 * result is written once; the players hear it after the store has tried to keep it.
 */
#include "Match.h"

#include "Lobby.h"
#include "ServerMessages.h"
#include "SystemRandom.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <cmath>
#include <exception>
#include <iostream>

namespace server {
namespace {

// Rounds up, so that 0 is shown only when no time is left: 12.4 seconds give 13, 0.3 give 1, and a
// time already past gives 0.
int wholeSecondsAbove(std::chrono::steady_clock::duration time) {
    const double seconds = std::chrono::duration<double>(time).count();
    return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds));
}

void refuse(const std::shared_ptr<Client>& client, const std::string& message) {
    if (auto peer = client->peer())
        peer->refuse(message);
}

void accept(const std::shared_ptr<Client>& client) {
    if (auto peer = client->peer())
        peer->accepted();
}

} // namespace

// Seating and the first turn cannot happen in the constructor, since they need a shared_ptr that
// already owns the match. Both clients are seated before begin() is queued.
std::shared_ptr<Match> Match::start(Context context, std::array<std::shared_ptr<Client>, 2> clients) {
    std::shared_ptr<Match> match{new Match(context, clients)};
    for (int side = 0; side < 2; ++side)
        clients[side]->sit(match, side);
    boost::asio::post(match->strand, [match] { match->begin(); });
    return match;
}

// Both clients must have been admitted, as their players are read unchecked. The players are
// copied, so the names, ids and tokens outlast the connections. The seed that makes the referee is
// also the one sent to both clients.
Match::Match(Context matchContext, std::array<std::shared_ptr<Client>, 2> clients)
    : context(matchContext), strand(boost::asio::make_strand(context.network)),
      turnClock(strand), returnClocks{boost::asio::steady_timer{strand}, boost::asio::steady_timer{strand}},
      players{*clients[0]->player(), *clients[1]->player()}, seats{Seat{clients[0]}, Seat{clients[1]}},
      id(randomHex32()), seed(randomSeed()), referee(context.settings.referees(seed)) {
    // Taken back in end(), which each match should reach once.
    ++context.counters.matchesInPlay;
}

void Match::receive(int side, std::shared_ptr<Client> client, ClientMessage message) {
    boost::asio::post(strand, [self = shared_from_this(), side, client, message = std::move(message)] {
        // The seat may have changed hands between the call and its turn on the strand.
        if (!self->isSeated(side, client))
            return refuse(client, "you are not in this match");
        if (const auto* shot = std::get_if<LaunchShot>(&message))
            self->launch(side, shot->launch);
        else if (std::holds_alternative<Rematch>(message))
            self->askRematch(side, client);
        else if (std::holds_alternative<Leave>(message)) {
            self->leave(side, client);
            accept(client);
        } else
            refuse(client, "you are in a match");
    });
}

void Match::dropped(int side, std::shared_ptr<Client> client) {
    boost::asio::post(strand, [self = shared_from_this(), side, client] {
        // After a rejoin, the late news of the old connection's end no longer matches the seat and
        // must not empty it.
        if (!self->isSeated(side, client))
            return;
        self->seats[side].client.reset();
        self->seats[side].wantsRematch = false;
        if (self->over) {
            self->sendTo(1 - side, messages::opponent("left"));
            return;
        }
        // The turn clock keeps running meanwhile, so the absent player's turns pass when their
        // time is up.
        self->seats[side].waitingForReturn = true;
        self->sendTo(1 - side, messages::opponent("dropped"));
        auto& clock = self->returnClocks[side];
        clock.expires_after(self->context.settings.rejoinTime);
        clock.async_wait([self, side](boost::system::error_code failure) {
            // Cancelling does not reach a handler that is already queued, so the flags are checked
            // as well as the error.
            if (failure || self->over || !self->seats[side].waitingForReturn)
                return;
            self->sendTo(1 - side, messages::opponent("left"));
            self->end(1 - side, "forfeit");
        });
    });
}

void Match::rejoin(int side, std::shared_ptr<Client> client) {
    boost::asio::post(strand, [self = shared_from_this(), side, client] {
        if (self->over)
            return;
        // A player back before its old connection was noticed gone: the new connection takes the seat.
        if (auto old = self->seats[side].client.lock(); old && old != client) {
            old->stand(self.get());
            if (auto peer = old->peer())
                peer->close();
        }
        // A fresh Seat also clears waitingForReturn, which stops a return clock handler that was
        // already queued.
        self->seats[side] = Seat{client};
        self->returnClocks[side].cancel();
        client->sit(self, side);
        // Health and remaining time are read now, so the returning player gets the current state
        // and not that of the first turn.
        self->sendStart(side);
        self->sendTurn(side);
        self->sendTo(1 - side, messages::opponent("back"));
    });
}

void Match::standUp(int side, std::shared_ptr<Client> client) {
    boost::asio::post(strand, [self = shared_from_this(), side, client] {
        if (self->isSeated(side, client))
            self->leave(side, client);
    });
}

bool Match::isSeated(int side, const std::shared_ptr<Client>& client) const {
    return seats[side].client.lock() == client;
}

void Match::begin() {
    for (int side = 0; side < 2; ++side)
        sendStart(side);
    beginTurn();
}

void Match::beginTurn() {
    ++turnNumber;
    turnEnds = std::chrono::steady_clock::now() + context.settings.turnTime;
    turnClock.expires_at(turnEnds);
    // The handler carries the number of its turn. If a shot ends turn 4 just as the clock runs
    // out, the queued handler still holds 4 while turnNumber is 5, and onTurnClock() ignores it.
    turnClock.async_wait([self = shared_from_this(), number = turnNumber](boost::system::error_code failure) {
        if (!failure)
            self->onTurnClock(number);
    });
    for (int side = 0; side < 2; ++side)
        sendTurn(side);
}

void Match::onTurnClock(unsigned number) {
    if (over || number != turnNumber)
        return;
    const int side = referee->turn();
    referee->pass(side);
    sendToBoth(messages::timeout(side));
    if (const auto winner = referee->winner())
        end(*winner, "knockout");
    else
        beginTurn();
}

void Match::launch(int side, const Launch& shot) {
    const auto client = seats[side].client.lock();
    if (over)
        return refuse(client, "the match is over");
    if (referee->turn() != side)
        return refuse(client, "it is not your turn");
    accept(client);
    // Read before the shot, as the referee may have another wind for the next turn; the record and
    // the message need the one the shot flew in.
    const float wind = referee->wind();
    const ShotOutcome outcome = referee->shoot(side, shot);
    // The record has its own form: a power of 100 is kept as 1, and a miss as an empty zone. The
    // message below carries the shot and outcome unchanged.
    launches.push_back({side, shot.weapon, shot.angle, shot.power / 100, wind,
                        outcome.zone == "miss" ? "" : outcome.zone, outcome.damage});
    sendToBoth(messages::shot(side, shot, wind, outcome, referee->health(), referee->positions()));
    if (const auto winner = referee->winner())
        end(*winner, "knockout");
    else
        beginTurn();
}

void Match::leave(int side, const std::shared_ptr<Client>& client) {
    client->stand(this);
    // With the seat empty, the token's owner gets no further messages, the match's end included,
    // unless it rejoins.
    seats[side] = Seat{};
    returnClocks[side].cancel();
    sendTo(1 - side, messages::opponent("left"));
    // Leaving a finished match changes no result; leaving one still on gives it to the other
    // player.
    if (!over)
        end(1 - side, "forfeit");
}

void Match::askRematch(int side, const std::shared_ptr<Client>& client) {
    if (!over)
        return refuse(client, "the match is still on");
    const auto other = seats[1 - side].client.lock();
    if (!other)
        return refuse(client, "the other player has left");
    accept(client);
    seats[side].wantsRematch = true;
    if (!seats[1 - side].wantsRematch)
        return;
    // Cleared before the lobby is asked, so another rematch from these seats needs both players to
    // ask again.
    seats[0].wantsRematch = seats[1].wantsRematch = false;
    // The players change sides, so that each starts every other match.
    std::array<std::shared_ptr<Client>, 2> swapped{other, client};
    // The array starts as the other player, then the asker. If side 0 asked, that is already
    // swapped; if side 1 asked, it is the old order and must be turned round.
    if (side == 1)
        std::swap(swapped[0], swapped[1]);
    // Only queues the request; the lobby checks again that both are connected and free.
    context.lobby.startMatch(swapped);
}

void Match::end(int winner, const std::string& reason) {
    // Set first, so that clock handlers already queued do nothing when they run.
    over = true;
    --context.counters.matchesInPlay;
    turnClock.cancel();
    for (auto& clock : returnClocks)
        clock.cancel();
    MatchRecord record{
        id,
        {PlayerRecord{players[0].id, players[0].name}, PlayerRecord{players[1].id, players[1].name}},
        launches,
        winner,
        reason,
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count()};
    context.store.post([self = shared_from_this(), record = std::move(record)](ResultStore& store) {
        std::optional<std::array<double, 2>> ratings;
        try {
            // If this throws, ratings stays empty and the players still get the end of the match,
            // without new ratings.
            ratings = store.recordMatch(record);
        } catch (const std::exception& failure) {
            std::cerr << "longdraw-server: the result of match " << record.id
                      << " was not kept: " << failure.what() << '\n';
        }
        // Back to the strand, because the seats are read there.
        boost::asio::post(self->strand, [self, winner = record.winner, reason = record.reason, ratings] {
            self->sendToBoth(messages::matchEnd(winner, reason, ratings));
        });
    });
}

void Match::sendStart(int side) {
    const int turnSeconds = wholeSecondsAbove(context.settings.turnTime);
    sendTo(side, messages::matchStart(id, seed, side, {players[0].name, players[1].name}, referee->health(),
                                      turnSeconds));
}

void Match::sendTurn(int side) {
    sendTo(side, messages::turn(referee->turn(), referee->round(), referee->wind(),
                                wholeSecondsAbove(turnEnds - std::chrono::steady_clock::now())));
}

// Text for an empty seat or a closed connection is dropped, not kept; rejoin() sends the start and
// turn afresh.
void Match::sendTo(int side, const std::string& text) {
    if (const auto client = seats[side].client.lock())
        if (const auto peer = client->peer())
            peer->send(text);
}

void Match::sendToBoth(const std::string& text) {
    for (int side = 0; side < 2; ++side)
        sendTo(side, text);
}

} // namespace server
