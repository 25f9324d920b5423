#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {
class AudioClip;
class Prefab;
class Rigidbody;
} // namespace engine

// A thrown projectile of a kind of the weapon table (MasterWeaponManager::kinds). The shooter creates a copy
// of the template and writes the inputs (owner and launch) before its first frame; from then on the
// projectile launches itself, turns in flight as its kind does, resolves what it touches (damage, blood,
// explosions, the hand-over of the turn) and removes itself when it leaves the play area or after 45 s; in
// the duel, one removed before it landed or hit hands the turn on as a miss.
class PlayerController;

class MainLauncherController : public engine::Component {
public:
    static constexpr std::string_view typeId = "MainLauncherController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Each kind has its row in the weapon table (MasterWeaponManager::kinds); a new one goes before
    // arrowTypeCount.
    enum arrowTypes { Arrow = 0, Grenade = 1, Sword = 2, Axe = 3, Bomb = 4, arrowTypeCount };

    // A throw of the right-hand figure in a match of two players: launched like the player's, landing
    // like the enemy's.
    static constexpr int secondPlayerOwner = 3;

    // Inputs, written by the shooter: 0 the player, 1 the enemy, 2 a menu demo shot, 3 the second player.
    int ownerID = 0;
    // The launch impulse of owners 0, 2 and 3.
    engine::Vec3 playerShootVector{0};
    // The launch angle of the enemy's shot, degrees above the horizontal towards -x.
    float enemyShootAngle = 0;

    // Seconds after the launch before contacts count.
    float collisionCheckDelay = 0.1f;
    engine::Prefab* bloodFx = nullptr;
    engine::Ref<engine::GameObject> trailFx;
    engine::Prefab* explosionFx = nullptr;
    // Played on the projectile's own source when it lands in the ground or on a rock.
    engine::AudioClip* landSfx = nullptr;
    engine::AudioClip* rockSfx = nullptr;
    // World units the camera shakes by when this projectile explodes.
    float explosionShake = 0.45f;
    arrowTypes arrowType = Arrow;

    // Scaled seconds since the scene loaded, at the launch.
    float timeOfShot = 0;
    bool stopUpdate = false;
    // True in the bird hunt: no turns change, and the projectile goes once out of view or 2 s old.
    bool bypassCode = false;

private:
    void enemyShoot();
    void manageArrowRotation();
    void rotateWeapon(float rotationSpeed);
    void explodeOnTouch();
    void explodeNear(PlayerController* target);
    engine::Routine resolveContact(engine::Ref<engine::GameObject> touched, engine::Vec3 point);
    void freeze();
    void spawnExplosion(engine::Vec3 at);
    // A splat at `at` that stays on `figure` (a hit figure's art) as it flinches and falls.
    void spawnBlood(engine::Vec3 at, engine::Transform& figure);
    void handTurnTo(engine::GameObject* side);
    // Keeps what this duel shot did for the referee and the online client: the zone ("head", "body", "leg"
    // or "miss"), the damage and where it came down.
    void record(const std::string& zone, int damage, engine::Vec3 at);
    // Clears the projectile's hold on the turn and hands it on, as a landing would, unless that happened.
    void endTurnAsMiss();
    // The hit duelist's reaction (hit-stop, shake, damage number, flinch), where it has one.
    static void react(engine::GameObject* side, const std::string& zoneTag, int damage, engine::Vec3 point);

    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Rigidbody> body;
    engine::Vec3 v{0};
    float zDir = 0;
    float yDir = 0;
    bool isChecking = false;
    // This projectile has let go of the turn: it landed, hit or burst.
    bool turnIsOver = false;
};
