#pragma once

#include "AimStrategy.h"
#include "engine/Math.h"

namespace engine {
class Prefab;
}
class PlayerController;

// What the bot's aims share about a player's throw: where it leaves, how heavy it is, and the drag that
// gives it.

// The mass the player's projectile template gives its body (1 when it names none).
float projectileMass(const engine::Prefab& arrow);

// Where the projectile leaves when the arm is turned to `degrees`.
engine::Vec2 launchPoint(const PlayerController& shooter, float degrees);

// The power, in percent, of a release that throws at `speed` world units per second. May lie outside the
// player's 15 to 100.
float powerForSpeed(const PlayerController& shooter, float speed);

// A drag that throws at `degrees` with `power` percent: it presses up and to the right of the player (to the
// left for the second player, whose drags are mirrored), where
// the pointer's ray meets the aiming surface, and pulls back along the throw. A drag of 4 units is 100 %.
PlannedDrag dragFor(const PlayerController& shooter, float degrees, float power);
