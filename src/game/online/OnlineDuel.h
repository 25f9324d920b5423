#pragma once

#include "engine/Component.h"
#include "game/online/OnlineMessages.h"
#include "game/online/OnlineSession.h"

#include <cstdint>
#include <deque>
#include <optional>

class PlayerController;

namespace match {
struct Launch;
}

// Plays the game server's match on the duel scene, in its two-player layout: side 0 is the left figure,
// side 1 the right one. This player's side is a local figure (their input or the bot), whose release goes
// to the server as a launch instead of being thrown; the other is remote. What the server says is played
// in its order: a turn goes to its side with its wind, a shot (this side's own too) is thrown as the server
// refereed it and, once it has landed, both figures take the server's health and positions; the end shows
// the result. The first object of the scene, so that its creation seeds the match's draws before any other
// draws. Switched off in a duel that is not online.
class OnlineDuel : public engine::Component {
public:
    static constexpr std::string_view typeId = "OnlineDuel";
    std::string_view typeName() const override { return typeId; }
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Game seconds a shot may stay in the air before the server's state is taken all the same.
    static constexpr float longestFlight = 15;

private:
    void play(const online::MatchStart& resumed);
    void play(const online::Turn& turn);
    void play(const online::Shot& shot);
    void play(const online::Timeout& timeout);
    void play(const online::MatchEnd& end);
    // Both figures' health, and where they stand when given.
    void adopt(const std::array<int, 2>& health, const std::array<online::Point, 2>* positions);
    // This side's release, sent instead of thrown; the figure waits for the server's shot.
    void send(int side, const match::Launch& launch);
    // The result panel's sentence in this player's words; no retry or watching again of a server's match,
    // but a rematch.
    void showResult();
    PlayerController* figure(int side) const;

    online::OnlineSession* session = nullptr;
    int ownSide = 0;
    bool launchSent = false;
    std::deque<online::MatchEvent> pending;
    // The shot in the air, whose state is taken once it has landed.
    std::optional<online::Shot> flying;
    // The duel's landed shots before it was thrown, and game seconds since.
    std::uint64_t shotsBefore = 0;
    float airborne = 0;
    bool resultWired = false;
};
