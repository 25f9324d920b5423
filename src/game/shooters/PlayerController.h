#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine {
class AudioClip;
class Prefab;
} // namespace engine

// The human player's figure. A press and drag of the pointer aims: the drag back from the press point sets
// the angle (0 to 90 degrees) and the power (a drag of 4 world units is 100 %), the arm follows, labels
// show both and aiming dots trace the arc; releasing with at least 15 % throws a copy of `arrow`. It holds
// the player's health and hands the turn on once the enemy's shot has landed.
class PlayerController : public engine::Component {
public:
    static constexpr std::string_view typeId = "PlayerController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    // True once the player's health has reached 0; reset when a player figure is created.
    static inline bool isPlayerDead = false;

    // Hands the turn on while the player lives; called by the enemy's projectile once it has come to rest.
    void changeTurns();
    void playRandomHitSound();
    // Whether this figure's human may aim now: its turn, and alive.
    bool mayAim() const;

    // The right-hand figure of a match of two players: it aims on the enemy's turns, mirrored (dragging
    // down and to the right throws up and to the left), and its health is the enemy's. Switched off in every
    // other mode.
    bool secondPlayer = false;
    bool useHelper = true;
    int baseShootPower = 30;
    int playerHealth = 100;
    int playerCurrentHealth = 100;

    engine::Prefab* arrow = nullptr;
    engine::Prefab* trajectoryHelper = nullptr;
    engine::Ref<engine::GameObject> playerTurnPivot;
    engine::Ref<engine::GameObject> playerShootPosition;
    engine::Ref<engine::GameObject> infoPanel;
    engine::Ref<engine::GameObject> UiDynamicPower;
    engine::Ref<engine::GameObject> UiDynamicDegree;
    std::vector<engine::AudioClip*> shootSfx;
    std::vector<engine::AudioClip*> hitSfx;

    // The aim as the last frame left it: percent, degrees, and the unit launch direction.
    float shootPower = 0;
    float shootDirection = 0;
    engine::Vec3 shootDirectionVector{0};

private:
    static constexpr int minShootPower = 15;
    static constexpr float helperCreationDelay = 0.12f;
    static constexpr float helperShowDelay = 0.2f;

    void turnPlayerBody();
    void shootArrow();
    // 1 for the left-hand figure, which throws towards +x; -1 for the second player's.
    float facing() const { return secondPlayer ? -1.0f : 1.0f; }
    // The Euler angles a new projectile or aiming dot starts with, so its art points along the throw.
    engine::Vec3 launchRotation() const;
    engine::Routine resetBodyRotation();
    engine::Routine shootTrajectoryHelper();
    // The drag direction made unit and kept to the upper right quarter; the impulse a release now gives.
    engine::Vec3 launchVector();
    void showLabel(const engine::Ref<engine::GameObject>& holder, const std::string& text);

    engine::Ref<engine::GameObject> gc;
    engine::Ref<engine::GameObject> cam;
    engine::Vec2 icp{0};
    engine::Ray inputRay;
    float inputPosX = 0;
    float inputPosY = 0;
    engine::Vec2 inputDirection{0};
    float distanceFromFirstClick = 0;
    bool canCreateHelper = true;
    float helperShowTimer = 0;
    bool helperDelayIsDone = false;
    // The press under way went down on a HUD button: it picks something there and throws nothing.
    bool pressOnButton = false;
};
