#pragma once

#include "Referee.h"

// A referee with rules small enough to script a match by: a launch at 90 % power or more hits the head
// (50), at 60 % or more the body (20), anything weaker misses. Each side starts with 100; the wind follows
// from the seed and the turn.
class StandInReferee final : public server::Referee {
public:
    explicit StandInReferee(std::uint32_t seed) : seed(seed) {}

    static constexpr int headPower = 90, bodyPower = 60;
    static constexpr int headDamage = 50, bodyDamage = 20;

    int turn() const override { return turns % 2; }
    int round() const override { return turns / 2 + 1; }
    float wind() const override { return static_cast<float>((seed + turns * 7) % 21) / 10.0f - 1.0f; }
    std::array<int, 2> health() const override { return healthLeft; }
    std::array<server::Point, 2> positions() const override { return {{{-8, 0}, {8, 0}}}; }
    std::optional<int> winner() const override {
        for (int side = 0; side < 2; ++side)
            if (healthLeft[1 - side] <= 0)
                return side;
        return std::nullopt;
    }

    server::ShotOutcome shoot(int side, const server::Launch& launch) override {
        server::ShotOutcome outcome{"miss", 0, {0, -1}};
        if (launch.power >= headPower)
            outcome = {"head", headDamage, positions()[1 - side]};
        else if (launch.power >= bodyPower)
            outcome = {"body", bodyDamage, positions()[1 - side]};
        healthLeft[1 - side] = std::max(0, healthLeft[1 - side] - outcome.damage);
        ++turns;
        return outcome;
    }
    void pass(int) override { ++turns; }

private:
    std::uint32_t seed;
    int turns = 0;
    std::array<int, 2> healthLeft{100, 100};
};
