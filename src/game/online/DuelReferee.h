#pragma once

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "game/match/Launch.h"
#include "game/match/MatchState.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class AssetLibrary;
class SettingsStore;
} // namespace engine

class PlayerController;

// What one refereed shot did, as both players are to see it.
struct ShotOutcome {
    // "head", "body", "leg" or "miss".
    std::string zone = "miss";
    int damage = 0;
    // Where the projectile came down (or left the play area), world units.
    engine::Vec2 landing{0};
    // By side, after the shot: health left, and where each figure stands.
    std::array<int, 2> health{};
    std::array<engine::Vec2, 2> positions{};
    bool ended = false;
    // The side that won, once the match has ended; -1 before.
    int winner = -1;
};

// Runs one online duel's rules headless in a runtime of its own, with nothing drawn and no input: the
// "Game" scene in its two-player layout (side 0 the left figure, side 1 the right one), both figures
// thrown only by the launches given here, each turn's wind drawn from the seed. Side 0 has the first turn.
// Made, stepped and destroyed on one thread; many may run on one thread, in turn, or on several at once.
class DuelReferee {
public:
    // The seed decides the match as it decides the clients' (where the right figure stands, every random
    // draw of the game) and the winds. `settings` is set to the two-player mode; it and `assets` may serve
    // every referee of one thread (RefereeAssets).
    DuelReferee(std::uint64_t seed, engine::Resources resources, engine::SettingsStore& settings,
                engine::AssetLibrary& assets);

    // Whose turn it is: 0 or 1.
    int turn() const;
    // The wind of this turn, force units along +x: it pushes every projectile of the turn, of both sides.
    float wind() const { return turnWind; }
    bool ended() const;
    // The side that won once the match has ended; -1 before.
    int winner() const;
    // By side: health left, and where each figure stands.
    std::array<int, 2> health() const;
    std::array<engine::Vec2, 2> positions() const;
    // The match's round: 1 on the first turn, one more on each turn after.
    int round() const;

    // Throws the launch for `side` with the game's own code and steps frames of 1/60 s until the shot has
    // come down and the turn has passed (or the match has ended). Throws std::invalid_argument for a side
    // whose turn it is not, a launch that cannot be thrown, or a match that has ended; nothing then changes.
    ShotOutcome shoot(int side, const match::Launch& launch);
    // The turn's clock ran out: a miss, and the turn passes. Throws std::invalid_argument as shoot does.
    void pass(int side);

    engine::Runtime& runtime() { return game; }

private:
    void refuseUnlessTurnOf(int side) const;
    // Steps until the round moves on from `from` or the match ends, at most a projectile's lifetime.
    void stepUntilTurnPasses(int from);
    void drawWind();
    PlayerController& figure(int side) const;

    engine::Runtime game;
    match::MatchState& shared;
    engine::Random::Generator windDraws;
    float turnWind = 0;
    engine::Ref<PlayerController> left;
    engine::Ref<PlayerController> right;
};
