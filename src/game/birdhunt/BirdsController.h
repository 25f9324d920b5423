#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/projectiles/BirdTarget.h"

namespace engine {
class AudioClip;
class Prefab;
} // namespace engine

// One bird of the hunt: flies straight across the sky, away from the side it was created on, at one, two or
// three times `birdSpeed`, and is removed once it leaves the band |x| <= 12. A projectile that touches it
// calls die().
class BirdsController : public engine::Component, public BirdTarget {
public:
    static constexpr std::string_view typeId = "BirdsController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void update() override { move(); }

    // The feather burst, the hit sound and the bonus: in the bird hunt the hit counts and adds bonus seconds.
    // The bird then goes invisible and, its collider off, is removed 1 s later: one bird counts once.
    void die() override;

    // World units per second; designer range 1 to 8.
    float birdSpeed = 5;
    // Drawn once per bird: 1, 2 or 3.
    float speedRandomness = 1;
    // Where the bird was at its first frame; its x decides the direction of flight.
    engine::Vec3 startingPosition{0};
    engine::Prefab* featherFx = nullptr;
    engine::AudioClip* hitSfx = nullptr;
    // The "+1" that rises where a counted bird was hit.
    engine::Prefab* hitPopup = nullptr;

private:
    void move();
};
