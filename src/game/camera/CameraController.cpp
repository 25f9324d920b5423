/*
 * Drives the match camera: coroutines move its position for the opening pan, the follow of a
 * projectile and the glide on request. awake() puts it at its starting point and looks up the
 * duelists; start() then runs the pan, which sets gameIsStarted when it ends, or sets that flag at
 * once. Until then update() only notes a tap that skips the pan. lateUpdate() clamps the height
 * and puts shake and lowering into the view's offset alone, so neither disturbs the position the
 * next follow step starts from.
 */
#include "game/camera/CameraController.h"

#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"

#include <algorithm>
#include <cmath>

using engine::Routine;
using engine::Vec3;

namespace {
// The camera's height stays within these, world units.
constexpr float lowestY = 0;
constexpr float highestY = 25;
// Its orthographic size (half the view's height) stays within these, world units.
constexpr float smallestSize = 5;
constexpr float largestSize = 6;
// A followed projectile is kept this far above the view's centre.
constexpr float followBelow = 2;
// The opening pan: its speed (1 takes a second), its wait before it starts and at the enemy.
constexpr float panSpeed = 0.3f;
constexpr float panStartDelay = 0.5f;
constexpr float panHoldAtEnemy = 1;
// A projectile in flight stays this far below the top of a lowered picture, under the HUD's top row, world
// units.
constexpr float followedFromTop = 2;
// Seconds the picture takes to settle when it is lowered or raised back.
constexpr float dropSmoothSeconds = 0.05f;
} // namespace

void CameraController::fields(engine::Fields& f) {
    f("performStartMove", performStartMove);
    f("followSpeedDelay", followSpeedDelay);
    f("keepClearBelow", keepClearBelow);
    f("feetBelow", feetBelow);
}

void CameraController::awake() {
    // With the pan off, start() takes its other branch and the hunt begins without waiting.
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode)
        performStartMove = false;
    view = getComponent<engine::Camera>();
    if (view)
        view->orthographicSize = gameObject().runtime().state<Zoom>().cps;
    cameraStartingPos = cameraCurrentPos = Vec3{0, 0, -10};
    transform().setPosition(cameraStartingPos);
    targetToFollow = nullptr;
    startMoveIsDoneFlag = false;
    engine::Runtime& runtime = gameObject().runtime();
    player = runtime.findWithTag("Player");
    enemy = runtime.findWithTag("enemy");
}

void CameraController::start() {
    if (performStartMove) {
        startRoutine(runDemo());
        return;
    }
    startMoveIsDoneFlag = true;
    match::state(*this).gameIsStarted = true;
}

void CameraController::update() {
    // A tap while the opening move runs asks for its end at once; the release, so the press that skips
    // never becomes an aim.
    if (openingUnderWay && engine::Input::getMouseButtonUp(0))
        skipOpening = true;
    if (!match::state(*this).gameIsStarted || match::state(*this).gameIsFinished)
        return;
    handleCps();
    // Each routine makes one damped step and ends, so a new one is needed every frame; xVelocity
    // and yVelocity carry the motion from one to the next.
    if (followable())
        startRoutine(smoothFollow(targetToFollow->transform().position()));
}

bool CameraController::followable() const { return targetToFollow && !targetToFollow->isBeingDestroyed(); }

void CameraController::lateUpdate() {
    Vec3 position = transform().position();
    // The follow aims 2 below the projectile, so one at height 1 would draw the camera to -1; here
    // it is held at 0.
    position.y = std::min(std::max(position.y, lowestY), highestY);
    if (position != transform().position())
        transform().setPosition(position);
    if (!view)
        return;
    shakeLeft = std::max(shakeLeft - engine::Time::deltaTime(), 0.0f);
    // Two unrelated sines rather than random draws, so a shake never changes a seeded match.
    const float fade = shakeSeconds > 0 ? shakeLeft / shakeSeconds : 0;
    const auto now = static_cast<float>(engine::Time::time());
    drop = dampedStep(drop, clearingDrop(), dropVelocity, dropSmoothSeconds, engine::Time::deltaTime());
    view->viewOffset =
        shakeStrength * fade * fade * engine::Vec2{std::sin(now * 83.0f), std::cos(now * 61.0f)} -
        engine::Vec2{0, drop};
}

float CameraController::clearingDrop() const {
    if (keepClearBelow <= 0 || match::currentGameMode(gameObject().runtime()) == match::birdHuntMode)
        return 0;
    const engine::Runtime& runtime = gameObject().runtime();
    const engine::Vec2 screen = runtime.screenSize();
    const float perUnit = view->pixelsPerUnit();
    if (perUnit <= 0)
        return 0;
    // Turns reference pixels into screen pixels; dividing by perUnit then gives the covered band's
    // height in world units, as the duelists' positions are.
    const float scale = engine::ui::Canvas::fitScale(
        screen, {engine::ui::Canvas::defaultReferenceWidth, engine::ui::Canvas::defaultReferenceHeight});
    const float band = (runtime.screenInsets().bottom + keepClearBelow * scale) / perUnit;
    const engine::Vec2 half = view->halfExtents();
    const Vec3 at = transform().position();
    float needed = 0;
    for (const engine::GameObject* duelist : {player.get(), enemy.get()}) {
        if (!duelist || !duelist->activeInHierarchy())
            continue;
        const Vec3 feet = duelist->transform().position() - Vec3{0, feetBelow, 0};
        // Only a duelist within the view's width counts, and the one needing most decides. With
        // the camera at 0, half height 6 and a band of 2, the band's top is at -4; feet at -5 need
        // a drop of 1.
        if (std::abs(feet.x - at.x) <= half.x)
            needed = std::max(needed, at.y - half.y + band - feet.y);
    }
    if (followable())
        needed = std::min(needed, at.y + half.y - followedFromTop - targetToFollow->transform().position().y);
    return std::max(needed, 0.0f);
}

void CameraController::shake(float strength) {
    const float left = shakeSeconds > 0 ? shakeLeft / shakeSeconds : 0;
    // Compares with what is left of the running shake, not its first strength: halfway through a
    // shake of 1, 0.25 remains, so 0.2 is ignored and 0.3 takes over with the full duration.
    if (strength < shakeStrength * left * left)
        return;
    shakeStrength = strength;
    shakeLeft = shakeSeconds;
}

void CameraController::handleCps() {
    float& cps = gameObject().runtime().state<Zoom>().cps;
    // cps is a reference into the runtime's state, so a size out of range is corrected there too,
    // not just in the view.
    cps = std::min(std::max(cps, smallestSize), largestSize);
    if (view)
        view->orthographicSize = cps;
}

Routine CameraController::runDemo() {
    constexpr float speed = panSpeed;
    openingUnderWay = true;
    skipOpening = false;
    // Waits on scaled or skipped time alike: the condition also holds once skipOpening is set, so
    // a tap cuts the wait short. The small tolerance keeps rounding from costing an extra frame.
    const auto pause = [this](float seconds) {
        const double until = engine::Time::time() + seconds;
        return engine::waitUntil(
            [this, until] { return skipOpening || engine::Time::time() + 1e-6 >= until; });
    };
    {
        auto first = pause(panStartDelay);
        co_await first;
    }
    float t = 0;
    while (!skipOpening) {
        // At 0.3 per second each leg takes about 3.3 s.
        t += engine::Time::deltaTime() * speed;
        Vec3 position = transform().position();
        position.x = engine::smoothstep(cameraStartingPos.x, enemy ? enemy->transform().position().x : 0, t);
        transform().setPosition(position);
        co_await engine::nextFrame();
        // Tested after the wait, so the leg's last position is on screen for a frame before the
        // move goes on.
        if (t >= 1)
            break;
    }
    {
        auto between = pause(panHoldAtEnemy);
        co_await between;
    }
    t = 0;
    while (!skipOpening) {
        t += engine::Time::deltaTime() * speed;
        Vec3 position = transform().position();
        const float from = enemy ? enemy->transform().position().x : 0;
        position.x = engine::smoothstep(from, player ? player->transform().position().x : 0, t);
        transform().setPosition(position);
        co_await engine::nextFrame();
        if (t >= 1)
            break;
    }
    // Skipped or run out, the move ends where it would have: over the player.
    Vec3 position = transform().position();
    position.x = player ? player->transform().position().x : 0;
    transform().setPosition(position);
    openingUnderWay = false;
    startMoveIsDoneFlag = true;
    match::state(*this).gameIsStarted = true;
}

float CameraController::dampedStep(float current, float goal, float& velocity, float smoothTime,
                                   float deltaTime) {
    // Steps a critically damped spring, with e a rational approximation of exp(-k) that stays
    // between 0 and 1 however long the frame. From 0 towards 1 at rest, smoothTime 0.1 and
    // deltaTime 0.05: omega is 20, k 1, e about 0.368, q -1, so next is about 0.263 and velocity
    // about 7.4.
    const float omega = 2 / std::max(smoothTime, 0.0001f);
    const float k = omega * deltaTime;
    const float e = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    const float d = current - goal;
    const float q = (velocity + omega * d) * deltaTime;
    velocity = (velocity - omega * q) * e;
    float next = goal + (d + q) * e;
    // True when the step reached or passed the goal from either side; it then stops there, as
    // keeping the velocity would make it swing past.
    if ((goal - current > 0) == (next > goal)) {
        next = goal;
        velocity = 0;
    }
    return next;
}

Routine CameraController::smoothFollow(Vec3 p) {
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode)
        co_return;
    const Vec3 position = transform().position();
    const float dt = engine::Time::deltaTime();
    const float x = dampedStep(position.x, p.x, xVelocity, followSpeedDelay, dt);
    const float y = dampedStep(position.y, p.y - followBelow, yVelocity, followSpeedDelay, dt);
    transform().setPosition({x, y, position.z});
    cameraCurrentPos = transform().position();
    co_await engine::nextFrame();
}

Routine CameraController::goToPosition(Vec3 from, Vec3 to, float speed) {
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode)
        co_return;
    float t = 0;
    do {
        // Eases between the two given points, not from wherever the camera is, and keeps its z. At
        // speed 0.5 the glide takes 2 s; even a very high speed makes one step.
        t += engine::Time::deltaTime() * speed;
        transform().setPosition({engine::smoothstep(from.x, to.x, t), engine::smoothstep(from.y, to.y, t),
                                 transform().position().z});
        co_await engine::nextFrame();
    } while (t < 1);
    cameraCurrentPos = transform().position();
}
