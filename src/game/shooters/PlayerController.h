#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"

#include <optional>
#include <vector>

namespace engine {
class AudioClip;
class Prefab;
} // namespace engine

namespace match {
struct Launch;
}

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

    // Hands the turn on while the player lives; called by the enemy's projectile once it has come to rest.
    void changeTurns();

    // Whether this figure's human may aim and throw now: the match running, the figure alive and switched
    // on, on its turn, no projectile in the air and input open.
    bool mayAim() const;
    // One held frame of a drag whose vector, from the current point back to the press point, is `drag`
    // world units: aims, turns the arm, shows the labels and the dots as the pointer's drag does. For keys
    // and controllers, which aim without a pointer.
    void aimAlong(engine::Vec2 drag);
    // Lets go as a release of the pointer does: throws when the power is enough, else eases the arm back.
    // With the run's launch relay set, the launch goes there instead of being thrown.
    void letGo();
    // Throws `launch` as a release with that aim would, whoever's turn it is: picks the kind by its id (an
    // unknown one keeps the kind held), sets the angle and the power and lets go. The referee's and the
    // online client's way to throw.
    void throwLaunch(const match::Launch& launch);
    // What a release now would throw.
    match::Launch currentLaunch() const;
    void playRandomHitSound();

    // The right-hand figure of a match of two players: it aims on the enemy's turns, mirrored (dragging
    // down and to the right throws up and to the left), and its health is the enemy's. Switched off in every
    // other mode.
    bool secondPlayer = false;
    // Played from elsewhere (the server, the other device): it takes no input and throws only when told
    // (throwLaunch).
    bool remote = false;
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

    // The aiming point under a screen position: where the aiming ray hits, none when it hits nothing.
    std::optional<engine::Vec2> aimPointAt(engine::Vec2 screen);
    void beginPress();
    void endPress();
    void turnPlayerBody();
    // The aim from inputDirection: angle, power, arm, labels and dots.
    void applyAim();
    // What every held frame of an aim does besides aiming: the info panel and the dots' delay.
    void holdAim();
    void shootArrow();
    // 1 for the left-hand figure, which throws towards +x; -1 for the second player's.
    float facing() const { return secondPlayer ? -1.0f : 1.0f; }
    // The Euler angles a new projectile or aiming dot starts with, so its art points along the throw.
    engine::Vec3 launchRotation() const;
    engine::Routine resetBodyRotation();
    engine::Routine shootTrajectoryHelper();
    // The drag direction made unit and kept to the upper right quarter; zero for a drag that points down
    // and to the left.
    engine::Vec3 launchDirection() const;
    // The impulse a release now gives.
    engine::Vec3 launchVector();
    void showLabel(const engine::Ref<engine::GameObject>& holder, const std::string& text);

    engine::Ref<engine::GameObject> gc;
    engine::Ref<engine::GameObject> cam;
    engine::Vec2 icp{0};
    // A press has its origin in `icp`; false between presses and while input is closed.
    bool pressInProgress = false;
    // The press held now went down while this figure could aim; one from before waits for its release.
    bool pressMayAim = false;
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
