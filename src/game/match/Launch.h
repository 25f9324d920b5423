#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Prefab;
class Runtime;
} // namespace engine

namespace match {

// One throw as a player makes it: the kind (its id, the weapon table's name in small letters: "arrow",
// "axe", "bomb", "sword", "grenade"), the angle above the horizontal towards the opponent in degrees, and
// the power in percent. Online a client sends only this; the server throws it with the game's own code.
struct Launch {
    std::string weapon;
    float angle = 0;
    float power = 0;
};

inline constexpr float mostLaunchAngle = 90;
// A release with less power eases the arm back and throws nothing.
inline constexpr float leastLaunchPower = 15;
inline constexpr float mostLaunchPower = 100;

// Why the launch cannot be thrown (a kind not in the weapon table, an angle or power out of range, not a
// number), or nothing when it can.
std::optional<std::string> refusalOf(const Launch& launch);

// The id of a kind of the weapon table by its template's name ("Arrow" is "arrow"), and back; nothing for
// a name or id that is no kind.
std::optional<std::string> weaponIdOf(std::string_view templateName);
// The template a launch of this id throws, from the run's templates.
engine::Prefab* weaponTemplate(engine::Runtime& runtime, std::string_view weaponId);

// Where a local figure's release goes instead of being thrown, when set: the online client sends the launch
// to the server there and throws it when the server's shot comes back. One per run, unset by default.
struct LaunchRelay {
    // The side (0 the left figure, 1 the right one) and what it would have thrown.
    std::function<void(int side, const Launch& launch)> send;
};

} // namespace match
