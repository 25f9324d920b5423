#pragma once

#include "engine/Math.h"

#include <optional>
#include <random>

namespace engine {
class Runtime;
}

// Where the bot's hand goes for one shot: it presses at `press` and lets go at `release`, both world points
// in the plane of play. The drag back from the press point sets the angle and the power, as for a player.
struct PlannedDrag {
    engine::Vec2 press{0};
    engine::Vec2 release{0};
};

// How the bot aims in one kind of scene, from what a player sees of it. Draws its errors from `random`
// only, so a seed replays the same shots.
class AimStrategy {
public:
    virtual ~AimStrategy() = default;
    // Nothing when there is nothing to aim at yet.
    virtual std::optional<PlannedDrag> plan(engine::Runtime& runtime, std::mt19937_64& random) = 0;
};
