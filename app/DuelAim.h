#pragma once

#include "AimStrategy.h"

// Aims at the enemy figure: it picks an angle, solves the ballistic arc from the bow to the enemy for the
// power, and misses by a range error drawn from a normal distribution, so that about half its shots hit.
class DuelAim : public AimStrategy {
public:
    // Standard deviation of where the aim lands beside the enemy, world units.
    static constexpr float rangeError = 1.6f;
    // How far from the thrower (world units along x) the view may rest when the bot begins to drag: the
    // camera glides to the thrower at the start of its turn.
    static constexpr float viewReach = 2;

    std::optional<PlannedDrag> plan(engine::Runtime& runtime, std::mt19937_64& random) override;
};
