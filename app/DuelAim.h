#pragma once

#include "AimStrategy.h"

// Aims at the enemy figure: it picks an angle, solves the ballistic arc from the bow to the enemy for the
// power, and misses by a range error drawn from a normal distribution, so that about half its shots hit.
class DuelAim : public AimStrategy {
public:
    // Standard deviation of where the aim lands beside the enemy, world units.
    static constexpr float rangeError = 1.6f;

    std::optional<PlannedDrag> plan(engine::Runtime& runtime, std::mt19937_64& random) override;
};
