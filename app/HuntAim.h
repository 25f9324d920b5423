#pragma once

#include "AimStrategy.h"

// Leads the nearest bird: it works out where the bird will be when a throw could meet it, after the hand's
// drag and hold, and solves the arc to that point; a small error in angle and power, drawn per shot, makes
// it miss now and then.
class HuntAim : public AimStrategy {
public:
    // Standard deviations of the error: degrees of angle, percent of power.
    static constexpr float angleError = 6.0f;
    static constexpr float powerError = 12.0f;

    std::optional<PlannedDrag> plan(engine::Runtime& runtime, std::mt19937_64& random) override;
};
