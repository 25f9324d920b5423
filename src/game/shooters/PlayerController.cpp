/*
 * Turns a press, drag and release into a throw, for the first player or, with secondPlayer set,
 * for the person aiming the enemy's figure. While a press is held, update feeds the pointer
 * through turnPlayerBody to applyAim, which derives angle and power from inputDirection; letGo
 * then throws, passes the launch to a relay or drops it. Keys enter at aimAlong and letGo, and a
 * ready-made launch at throwLaunch. All these paths meet in shootArrow, which reads inputDirection
 * and shootPower, so both must be set before it runs.
 */
#include "game/shooters/PlayerController.h"

#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/replay/Replays.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/match/Launch.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/match/PlaySfx.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/shooters/ChangeTurns.h"
#include "game/shooters/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float degreesPerRadian = 57.29578f;
// The drag scale: power per world unit of drag, so a drag of 4 units is full power.
constexpr float powerPerDragUnit = 0.25f;
// Percent of power (the shot's own plus baseShootPower) per unit of launch impulse.
constexpr float percentPerImpulse = 50;

// Takes a two- or three-part glm vector. The length is known at compile time, so the z branch is
// dropped for Vec2, which has no z to read.
template <class V> std::string describe(V vector) {
    std::ostringstream text;
    text << "(" << vector.x << ", " << vector.y;
    if constexpr (V::length() == 3)
        text << ", " << vector.z;
    text << ")";
    return text.str();
}

} // namespace

void PlayerController::fields(engine::Fields& f) {
    f("secondPlayer", secondPlayer);
    f("useHelper", useHelper);
    f("baseShootPower", baseShootPower);
    f("playerHealth", playerHealth);
    f("arrow", arrow, engine::required);
    f("trajectoryHelper", trajectoryHelper, engine::required);
    f("playerTurnPivot", playerTurnPivot);
    f("playerShootPosition", playerShootPosition);
    f("infoPanel", infoPanel);
    f("UiDynamicPower", UiDynamicPower);
    f("UiDynamicDegree", UiDynamicDegree);
    f("shootSfx", shootSfx);
    f("hitSfx", hitSfx);
}

void PlayerController::awake() {
    icp = Vec2{0};
    if (infoPanel)
        infoPanel->setActive(false);
    shootDirectionVector = Vec3{0};
    // The second player's health lives in the EnemyController on the same object, so this branch
    // resets no health and leaves isPlayerDead alone.
    if (secondPlayer) {
        if (match::currentGameMode(gameObject().runtime()) != match::twoPlayersMode)
            setEnabled(false);
    } else {
        playerCurrentHealth = playerHealth;
        match::state(*this).isPlayerDead = false;
    }
    engine::Runtime& runtime = gameObject().runtime();
    // Connected for the first player only, or a match with both components would write two
    // checkpoints for each turn.
    if (!secondPlayer)
        match::state(runtime).turnGiven.connect(*this, [this] { markTurn(); });
    gc = runtime.findWithTag("GameController");
    cam = runtime.findWithTag("MainCamera");
    helperDelayIsDone = false;
    helperShowTimer = 0;
    canCreateHelper = true;
}

void PlayerController::update() {
    if (!match::state(*this).gameIsStarted || match::state(*this).gameIsFinished)
        return;
    if (!secondPlayer && playerCurrentHealth <= 0) {
        engine::log("Player is dead...");
        playerCurrentHealth = 0;
        match::state(*this).isPlayerDead = true;
        return;
    }
    // Comes after the death check, so a remote player's death still reaches the shared state; only
    // the local pointer is ignored.
    if (remote)
        return;
    // A tap on a button of the HUD (the weapon row) picks something there; it throws nothing.
    if (engine::Input::getMouseButtonDown(0)) {
        const engine::ui::Button* under =
            engine::ui::UiLayout::of(gameObject().runtime()).buttonAt(engine::Input::mousePressPosition());
        // Noted before mayAim is asked and kept until the next press, because letGo needs it at
        // the release, when the pointer may have left the button.
        pressOnButton = under && under->canTakeClicks();
    }
    if (!mayAim()) {
        // A press that input closed on is over, and one still held when input opens throws nothing: the
        // view moves under a still finger between turns, which would read as a drag.
        if (pressInProgress)
            endPress();
        // Only a fresh press made while aiming is allowed sets this again, so a finger held since
        // the last turn cannot begin a drag.
        pressMayAim = false;
        return;
    }
    const bool held = engine::Input::getMouseButton(0);
    if (engine::Input::getMouseButtonDown(0))
        pressMayAim = true;
    if (pressMayAim && held && !pressInProgress)
        beginPress();
    // The order matters on the first frame: beginPress has just fixed the starting point, and the
    // pointer's present place is measured against it.
    if (held && pressInProgress) {
        turnPlayerBody();
        holdAim();
    }
    // A press that never found a starting point has pressInProgress down, so its release throws
    // nothing.
    if (engine::Input::getMouseButtonUp(0) && pressInProgress)
        letGo();
}

// The one gate for pointer and keys alike. The two sides are told apart by whose turn it is, and
// isArrowInScene shuts both out from the launch until the shared state lowers it.
bool PlayerController::mayAim() const {
    const match::MatchState& shared = match::state(*this);
    if (!shared.gameIsStarted || shared.gameIsFinished || shared.isArrowInScene || !shared.enableInput ||
        !enabled() || remote)
        return false;
    if (!secondPlayer)
        return shared.playersTurn && playerCurrentHealth > 0;
    // The second player's life is read from the EnemyController beside this component; without
    // one, this side may not aim.
    const auto* own = getComponent<EnemyController>();
    return shared.enemysTurn && own && own->enemyCurrentHealth > 0;
}

// Counts how long the aim has been held. Once the time reaches helperShowDelay, applyAim may start
// dropping trajectory dots; endPress sets the count back, so the next aim waits anew.
void PlayerController::holdAim() {
    if (infoPanel && match::currentGameMode(gameObject().runtime()) != match::birdHuntMode)
        infoPanel->setActive(true);
    helperShowTimer += engine::Time::deltaTime();
    if (helperShowTimer >= helperShowDelay)
        helperDelayIsDone = true;
}

// Expects the drag in the thrower's own frame, with +x toward the opponent, so facing() is not
// applied to it here. A drag of (2, 2) gives 45 degrees and, at length 2.83, about 70.7 percent.
void PlayerController::aimAlong(Vec2 drag) {
    inputDirection = drag;
    applyAim();
    holdAim();
}

// Ends an aim in one of three ways: too little power or a press on a button only brings the arm
// back, a relay receives the launch in place of a throw here, and otherwise the shot leaves at
// once. The button counts only during a pointer press; without that test, an earlier tap on a
// button would also block a throw from the keys.
void PlayerController::letGo() {
    const auto& relay = gameObject().runtime().state<match::LaunchRelay>().send;
    if (shootPower < minShootPower || (pressInProgress && pressOnButton))
        startRoutine(resetBodyRotation());
    else if (relay)
        relay(secondPlayer ? 1 : 0, currentLaunch());
    else
        shootArrow();
    // Last, since the choice above still reads pressInProgress.
    endPress();
}

// Throws a launch given as weapon, angle and power, without any drag. A weapon with no template
// leaves the present arrow in place. The arm is set at once, as no aiming frames come before the
// shot.
void PlayerController::throwLaunch(const match::Launch& launch) {
    if (engine::Prefab* kind = match::weaponTemplate(gameObject().runtime(), launch.weapon))
        arrow = kind;
    // An angle of 60 degrees gives the direction (0.5, 0.87). The drag's length would mean 25
    // percent in applyAim, which is why applyAim is not called and shootPower is set directly.
    const float radians = launch.angle / degreesPerRadian;
    // A unit drag along the angle; the power is the launch's own, whatever the drag's length.
    inputDirection = Vec2{std::cos(radians), std::sin(radians)};
    shootDirection = std::clamp(launch.angle, 0.0f, 90.0f);
    shootPower = std::clamp(launch.power, 0.0f, 100.0f);
    if (playerTurnPivot)
        playerTurnPivot->transform().setEulerAngles({0, 0, shootDirection * facing()});
    shootArrow();
}

// The weapon goes out by its id, or by the prefab's own name when it has no id; with no arrow the
// name is empty.
match::Launch PlayerController::currentLaunch() const {
    return {arrow ? match::weaponIdOf(arrow->name).value_or(arrow->name) : "", shootDirection, shootPower};
}

// Finds the world point under a screen position by casting a ray into the physics scene, up to 50
// units deep. Aiming therefore needs a collider behind the pointer; with no camera or no hit there
// is no point, and callers keep what they had.
std::optional<Vec2> PlayerController::aimPointAt(Vec2 screen) {
    const engine::Camera* camera = engine::Camera::main(gameObject().runtime());
    if (!camera)
        return std::nullopt;
    inputRay = camera->screenPointToRay(screen);
    const auto hit = engine::Physics::raycast(inputRay, 50);
    if (!hit)
        return std::nullopt;
    // Only the point: a hit names an object that may go before the next frame.
    return Vec2{hit->point.x, hit->point.y};
}

// The drag is measured from where the pointer went down in this frame, before any aim is read, so a tap
// is a drag of nothing and a flick keeps its first point. A press whose point the aiming ray misses starts
// on the next held frame that hits.
void PlayerController::beginPress() {
    const std::optional<Vec2> point = aimPointAt(engine::Input::mousePressPosition());
    if (!point)
        return;
    pressInProgress = true;
    inputPosX = point->x;
    inputPosY = point->y;
    icp = *point;
    // The last aim is wiped here, so if no later ray hits, the release finds zero power and not
    // that of the throw before.
    inputDirection = Vec2{0};
    distanceFromFirstClick = 0;
    shootPower = 0;
    engine::log("icp: " + describe(icp));
    engine::log("icp magnitude: " + std::to_string(glm::length(icp)));
}

// Clears the press but leaves the angle, power and inputDirection as they are; beginPress,
// aimAlong or throwLaunch replaces them before the next throw.
void PlayerController::endPress() {
    pressInProgress = false;
    icp = Vec2{0};
    if (infoPanel)
        infoPanel->setActive(false);
    helperDelayIsDone = false;
    helperShowTimer = 0;
}

// The drag runs from the pointer back to the press, like pulling a sling. Pressed at (10, 5) and
// held at (8, 3), it is (2, 2) where facing() is 1; a mirrored thrower, with facing() at -1, gets
// the same (2, 2) from (30, 5) and (32, 3). When the ray misses, the last aim stays.
void PlayerController::turnPlayerBody() {
    const std::optional<Vec2> point = aimPointAt(engine::Input::mousePosition());
    if (!point)
        return;
    inputPosX = point->x;
    inputPosY = point->y;
    // In the thrower's own frame: towards its opponent is +x.
    inputDirection = Vec2{(icp.x - inputPosX) * facing(), icp.y - inputPosY};
    applyAim();
}

void PlayerController::applyAim() {
    // Only the quarter from level to straight up counts: (2, 2) gives 45 degrees, (2, -1) gives
    // -26.6 and becomes 0, and (-1, 2) gives 116.6 and becomes 90.
    shootDirection =
        std::clamp(std::atan2(inputDirection.y, inputDirection.x) * degreesPerRadian, 0.0f, 90.0f);
    if (playerTurnPivot)
        playerTurnPivot->transform().setEulerAngles({0, 0, shootDirection * facing()});
    // Kept uncapped, while the power stops at full: a drag of 2 units gives 0.5 and 50 percent,
    // one of 10 units gives 2.5 and 100 percent.
    distanceFromFirstClick = glm::length(inputDirection) * powerPerDragUnit;
    shootPower = std::min(distanceFromFirstClick, 1.0f) * 100;
    // A drag towards the enemy clamps to no direction at all: it has no power to throw with.
    if (launchDirection() == Vec3{0})
        shootPower = 0;
    showLabel(UiDynamicDegree, std::to_string(static_cast<int>(shootDirection)));
    showLabel(UiDynamicPower, std::to_string(static_cast<int>(shootPower)) + "%");
    // Asked on each aiming frame; the routine itself spaces the dots out through canCreateHelper.
    if (useHelper && shootPower > minShootPower && helperDelayIsDone)
        startRoutine(shootTrajectoryHelper());
}

// A missing holder, or one without a text below it, is passed over, so aiming works without
// labels.
void PlayerController::showLabel(const engine::Ref<engine::GameObject>& holder, const std::string& text) {
    if (auto* label = holder ? holder->getComponentInChildren<engine::ui::Text>() : nullptr)
        label->text = text;
}

// The length test avoids dividing by zero for a drag of nothing. Each part is clamped on its own
// and the result is not stretched back to length one: (-1, 2) becomes (0, 0.89).
Vec3 PlayerController::launchDirection() const {
    const Vec3 drag{inputDirection.x, inputDirection.y, 0};
    const float length = glm::length(drag);
    const Vec3 unit = length > 0.00001f ? drag / length : Vec3{0};
    return Vec3{std::clamp(unit.x, 0.0f, 1.0f), std::clamp(unit.y, 0.0f, 1.0f), 0};
}

// Stores the direction in the thrower's own frame and mirrors only the returned vector. At 45
// degrees and 70 percent, a baseShootPower of 30 would give (70 + 30) / 50 = 2, so about (1.41,
// 1.41) where facing() is 1.
Vec3 PlayerController::launchVector() {
    shootDirectionVector = launchDirection();
    const Vec3 world{shootDirectionVector.x * facing(), shootDirectionVector.y, 0};
    return world * ((shootPower + static_cast<float>(baseShootPower)) / percentPerImpulse);
}

void PlayerController::shootArrow() {
    // Closes mayAim for both sides at once, so a turn cannot give a second throw while this one
    // flies.
    match::state(*this).isArrowInScene = true;
    playRandomSfx(gameObject(), shootSfx);
    if (!secondPlayer)
        ++match::state(*this).playerArrowShot;
    const Vec3 from =
        playerShootPosition ? playerShootPosition->transform().position() : transform().position();
    engine::GameObject& projectile = engine::instantiate(*arrow, from, engine::eulerToQuat(launchRotation()));
    projectile.name = secondPlayer ? "SecondPlayerProjectile" : "PlayerProjectile";
    auto* launcher = projectile.getComponent<MainLauncherController>();
    // Called even if the prefab has no launcher, because it also refreshes shootDirectionVector
    // for the log line below.
    const Vec3 launch = launchVector();
    if (launcher) {
        launcher->ownerID = secondPlayer ? MainLauncherController::secondPlayerOwner : 0;
        launcher->playerShootVector = launch;
    }
    engine::log("shootPower: " + std::to_string(shootPower) +
                " --- shootDirectionVector: " + describe(shootDirectionVector));
    if (auto* follower = cam ? cam->getComponent<CameraController>() : nullptr)
        follower->targetToFollow = &projectile;
    startRoutine(resetBodyRotation());
}

engine::Routine PlayerController::resetBodyRotation() {
    co_await engine::wait(0.25f);
    if (!playerTurnPivot)
        co_return;
    // Read after the pause as an angle that may come back as 0 to 360: an arm at -60 reads as 300,
    // which the loop turns into -60 again before easing it to 0.
    const float a0 = playerTurnPivot->transform().eulerAngles().z;
    float t = 0;
    do {
        t += 3 * engine::Time::deltaTime();
        // The arm of the mirrored figure rests at 360 from below: ease it the short way.
        const float from = a0 > 180 ? a0 - 360 : a0;
        playerTurnPivot->transform().setEulerAngles({0, 0, engine::smoothstep(from, 0, t)});
        co_await engine::nextFrame();
    } while (t < 1);
}

// Throws one dot with the impulse and starting point a shot would have now, so the dots follow the
// aim as it changes. The flag stays down for helperCreationDelay, and calls made meanwhile end
// without a dot.
engine::Routine PlayerController::shootTrajectoryHelper() {
    if (!canCreateHelper)
        co_return;
    canCreateHelper = false;
    const Vec3 from =
        playerShootPosition ? playerShootPosition->transform().position() : transform().position();
    engine::GameObject& dot =
        engine::instantiate(*trajectoryHelper, from, engine::eulerToQuat(launchRotation()));
    if (auto* dotBody = dot.getComponent<engine::Rigidbody>())
        dotBody->addForce(launchVector(), engine::ForceMode::Impulse);
    co_await engine::wait(helperCreationDelay);
    canCreateHelper = true;
}

void PlayerController::changeTurns() {
    ::changeTurns(gameObject().runtime(), "playerCurrentHealth", playerCurrentHealth,
                  gc ? gc->getComponent<GameController>() : nullptr);
}

// Turns only the created copy: launchVector does not read this, so the impulse stays the same
// whatever the rotation.
Vec3 PlayerController::launchRotation() const {
    return secondPlayer ? Vec3{0, 0, -shootDirection} : Vec3{0, 180, -shootDirection};
}

void PlayerController::playRandomHitSound() { playRandomSfx(gameObject(), hitSfx); }

// Runs on turnGiven, connected in awake, and records round, shots, health and positions as a
// replay checkpoint. Modes that do not play in turns record none.
void PlayerController::markTurn() {
    const match::MatchState& shared = match::state(*this);
    if (!match::playsTurns(shared.gameMode))
        return;
    // A figure that is not found is written as a JSON null, so the checkpoint keeps its keys; a
    // missing rival likewise counts as health 0.
    const auto at = [](const engine::GameObject* figure) {
        return figure ? nlohmann::json::array(
                            {figure->transform().position().x, figure->transform().position().y})
                      : nlohmann::json{};
    };
    engine::GameObject* enemy = gameObject().runtime().findWithTag("enemy");
    const auto* rival = enemy ? enemy->getComponent<EnemyController>() : nullptr;
    gameObject().runtime().replays().checkpoint({{"round", shared.round},
                                                 {"shots", shared.playerArrowShot},
                                                 {"playerHealth", playerCurrentHealth},
                                                 {"enemyHealth", rival ? rival->enemyCurrentHealth : 0},
                                                 {"player", at(&gameObject())},
                                                 {"enemy", at(enemy)}});
}
