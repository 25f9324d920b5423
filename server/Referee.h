#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace server {

// A point of the duel's world, in world units.
struct Point {
    float x = 0;
    float y = 0;
};

// A shot as a player sends it: the weapon's name, the angle in degrees above the horizon (0 to 90) and the
// power in percent (15 to 100), already checked by the message reader.
struct Launch {
    std::string weapon;
    float angle = 0;
    float power = 0;
};

// What the rules made of one launch.
struct ShotOutcome {
    std::string zone; // "head", "body", "leg" or "miss"
    int damage = 0;
    Point landing;
};

// The rules of one match, run by the server alone: whose turn it is, the wind the rules drew for it, and the
// outcome of each launch. One per match, used from that match's strand only.
class Referee {
public:
    virtual ~Referee() = default;

    virtual int turn() const = 0;   // the side to shoot, 0 or 1
    virtual int round() const = 0;  // 1 for the first pair of turns
    virtual float wind() const = 0; // of this turn, in force units along x
    virtual std::array<int, 2> health() const = 0;
    virtual std::array<Point, 2> positions() const = 0;
    virtual std::optional<int> winner() const = 0; // set once one side is down

    // The launch of the side whose turn it is; the turn passes unless the match is over.
    virtual ShotOutcome shoot(int side, const Launch& launch) = 0;
    // The turn of `side` ends without a shot (its clock ran out).
    virtual void pass(int side) = 0;
};

// Makes the referee of a new match from the match's seed.
using RefereeFactory = std::function<std::unique_ptr<Referee>(std::uint32_t seed)>;

} // namespace server
