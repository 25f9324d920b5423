#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class AudioClip;
class Prefab;
} // namespace engine

// A figure behind the main menu that keeps throwing on its own: the computer opponent's aiming animation,
// then a projectile picked at random from `weapons`, always launched with the same impulse in the figure's
// own axes: a figure turned half about y throws toward -x (the arm pivot, a child of the figure, turns in
// the figure's frame). It has no turns, health or camera and reads none of the match's shared state. Armed
// at creation (or after `startDelay`) and again 5 s after that and 5 s after every launch, so two shot cycles
// run interleaved for as long as the menu is up.
class DemoCharacter : public engine::Component {
public:
    static constexpr std::string_view typeId = "DemoCharacter";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // Projectile templates, each carrying MainLauncherController.
    std::vector<engine::Prefab*> weapons;
    // The arm or bow, turned about z while aiming.
    engine::Ref<engine::GameObject> enemyTurnPivot;
    // Where projectiles are created.
    engine::Ref<engine::GameObject> enemyShootPosition;
    std::vector<engine::AudioClip*> shootSfx;
    // Seconds of scaled time before the figure's shot cycles begin, so two figures facing each other take
    // turns instead of throwing at the same instant; 0 arms it at creation.
    float startDelay = 0;
    // The launch impulse in the figure's own axes: a flat throw that lands by the other figure, its arc
    // passing between the menu's title and its cards.
    engine::Vec3 launch{1.2f, 0.84f, 0};

private:
    // Degrees; only logged, since a demo throw leaves with a fixed impulse.
    static constexpr float baseShootAngle = 61.5f;

    engine::Routine shootArrow();
    engine::Routine reactiveEnemyShoot();
    engine::Routine armAfterDelay();
    engine::Routine resetBodyRotation();

    float shootAngleError = 0;
    bool canShoot = false;
};
