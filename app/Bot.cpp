/*
 * Turns aim plans into pointer input, one step per poll. While Waiting, the bot needs an open
 * turn, a still camera and a run-out delay before begin asks the scene's strategy for a drag;
 * Dragging then moves the pointer, and Holding keeps it in place until the release returns the bot
 * to Waiting. The button state lives in the caller's InputState between polls.
 */
#include "Bot.h"

#include "DuelAim.h"
#include "HuntAim.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"

namespace {

// Frames at 60 per second: how long the view must stand still, the drag and the hold before letting go.
constexpr int settleFrames = 12;
// At 60 frames per second the drag takes a third of a second and the hold a fifth.
constexpr int dragLength = 20;
constexpr int holdLength = 12;

} // namespace

Bot::Bot(engine::Runtime& runtime, std::uint64_t seed) : runtime(runtime), random(seed) {
    aimIn("Game", std::make_unique<DuelAim>());
    aimIn("BirdHunt", std::make_unique<HuntAim>());
}

void Bot::aimIn(const std::string& scene, std::unique_ptr<AimStrategy> strategy) {
    strategies[scene] = std::move(strategy);
}

bool Bot::playerMayShoot() const {
    const match::MatchState& shared = match::state(runtime);
    const bool secondsTurn = shared.gameMode == match::twoPlayersMode && shared.enemysTurn;
    return shared.gameIsStarted && !shared.gameIsFinished && (shared.playersTurn || secondsTurn) &&
           !shared.isArrowInScene && shared.enableInput;
}

// Counts only on polls where playerMayShoot held, as poll asks that first. Any change of position
// restarts the count.
bool Bot::viewSettled() {
    const engine::Camera* camera = engine::Camera::main(runtime);
    if (!camera)
        return false;
    const engine::Vec3 position = camera->transform().position();
    stillFrames = position == lastCameraPosition ? stillFrames + 1 : 0;
    lastCameraPosition = position;
    return stillFrames >= settleFrames;
}

// Needs a main camera; viewSettled has found one earlier in the same poll.
engine::Vec2 Bot::toScreen(engine::Vec2 world) const {
    return engine::Vec2{engine::Camera::main(runtime)->worldToScreenPoint({world, 0})};
}

void Bot::poll(engine::InputState& state) {
    // A press or release lasts one poll, while `held` stays set until the hold ends.
    state.pressed = false;
    state.released = false;
    switch (phase) {
    case Phase::Waiting:
        // The delay runs down only while the view is settled. If begin finds no plan, it stays at
        // or below zero and the next poll tries again.
        if (playerMayShoot() && viewSettled() && --framesLeft <= 0)
            begin(state);
        else if (!playerMayShoot())
            framesLeft = engine::Random::range(random, 20, 60);
        return;
    case Phase::Dragging: {
        ++dragFrames;
        // Frame 10 of 20 is halfway; frame 20 gives 1, exactly the release point.
        const float t = static_cast<float>(dragFrames) / dragLength;
        state.pointer = pressScreen + (releaseScreen - pressScreen) * t;
        if (dragFrames >= dragLength) {
            phase = Phase::Holding;
            framesLeft = holdLength;
        }
        return;
    }
    case Phase::Holding:
        if (--framesLeft > 0)
            return;
        state.held = false;
        state.released = true;
        phase = Phase::Waiting;
        return;
    }
}

void Bot::begin(engine::InputState& state) {
    const auto found = strategies.find(runtime.activeSceneName());
    if (found == strategies.end())
        return;
    const auto drag = found->second->plan(runtime, random);
    if (!drag)
        return;
    // Converted once, so the drag keeps its screen path even if the camera moves.
    pressScreen = toScreen(drag->press);
    releaseScreen = toScreen(drag->release);
    state.pointer = pressScreen;
    state.pressPosition = pressScreen;
    state.held = true;
    state.pressed = true;
    dragFrames = 0;
    phase = Phase::Dragging;
}
