#include "game/online/DuelReferee.h"

#include "engine/SettingsStore.h"
#include "game/GameComponents.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double frameSeconds = 1.0 / 60;
// A projectile goes after 45 s at most, and the turn with it; a little more covers the hand-over.
constexpr int mostFramesPerShot = 60 * 50;
// The winds come from a generator of their own, so drawing them leaves the game's draws as a client's are.
constexpr std::uint64_t windSalt = 0x77696e64u;

template <class T> T& componentOf(engine::Runtime& runtime, std::string_view tag) {
    engine::GameObject* object = runtime.findWithTag(tag);
    T* part = object ? object->getComponent<T>() : nullptr;
    if (!part)
        throw std::logic_error("the duel scene has no " + std::string{T::typeId} + " tagged \"" +
                               std::string{tag} + "\"");
    return *part;
}

} // namespace

DuelReferee::DuelReferee(std::uint64_t seed, engine::Resources resources, engine::SettingsStore& settings,
                         engine::AssetLibrary& assets)
    : game(std::move(resources), settings), shared(match::state(game)), windDraws(seed ^ windSalt) {
    const engine::RuntimeScope current{game};
    registerGameComponents(game.components());
    game.setAssetLibrary(&assets);
    settings.setInt(match::gameModeKey, match::twoPlayersMode);
    game.randomEngine().seed(seed);
    game.loadSceneNow(match::duelScene);
    shared.refereed = true;
    left = componentOf<PlayerController>(game, "Player");
    right = componentOf<PlayerController>(game, "enemy");
    left->remote = right->remote = true;
    // Nobody watches: the match starts without the camera's opening, and the HUD and its panels go (over
    // half the scene's objects), so the rules run on their own.
    componentOf<CameraController>(game, "MainCamera").performStartMove = false;
    if (engine::GameObject* canvas = game.find("Canvas"))
        game.destroy(*canvas);
    // The first frame starts the match and hands side 0 its turn.
    stepUntilTurnPasses(0);
    drawWind();
}

int DuelReferee::turn() const { return shared.enemysTurn ? 1 : 0; }

int DuelReferee::round() const { return shared.round; }

bool DuelReferee::ended() const { return shared.gameIsFinished; }

int DuelReferee::winner() const {
    if (!ended())
        return -1;
    return shared.isEnemyDead ? 0 : 1;
}

std::array<int, 2> DuelReferee::health() const {
    const auto* rightHealth = right ? right->getComponent<EnemyController>() : nullptr;
    return {std::max(left ? left->playerCurrentHealth : 0, 0),
            std::max(rightHealth ? rightHealth->enemyCurrentHealth : 0, 0)};
}

std::array<engine::Vec2, 2> DuelReferee::positions() const {
    return {engine::Vec2{figure(0).transform().position()}, engine::Vec2{figure(1).transform().position()}};
}

ShotOutcome DuelReferee::shoot(int side, const match::Launch& launch) {
    refuseUnlessTurnOf(side);
    if (const auto refusal = match::refusalOf(launch))
        throw std::invalid_argument(*refusal);
    shared.fakeWindPower = turnWind;
    const std::uint64_t shotsBefore = shared.lastShot.count;
    const int roundBefore = shared.round;
    {
        const engine::RuntimeScope current{game};
        figure(side).throwLaunch(launch);
    }
    stepUntilTurnPasses(roundBefore);

    ShotOutcome outcome;
    if (shared.lastShot.count != shotsBefore) {
        outcome.zone = shared.lastShot.zone;
        outcome.damage = shared.lastShot.damage;
        outcome.landing = shared.lastShot.landing;
    }
    outcome.health = health();
    outcome.positions = positions();
    outcome.ended = ended();
    outcome.winner = winner();
    if (!outcome.ended)
        drawWind();
    return outcome;
}

void DuelReferee::pass(int side) {
    refuseUnlessTurnOf(side);
    const int roundBefore = round();
    auto& controller = componentOf<GameController>(game, "GameController");
    {
        const engine::RuntimeScope current{game};
        controller.startRoutine(controller.roundTurnManager());
    }
    stepUntilTurnPasses(roundBefore);
    drawWind();
}

void DuelReferee::refuseUnlessTurnOf(int side) const {
    if (ended())
        throw std::invalid_argument("the match has ended");
    if (side != turn())
        throw std::invalid_argument("not the turn of side " + std::to_string(side));
    if (shared.isArrowInScene)
        throw std::invalid_argument("a shot is still in the air");
}

void DuelReferee::stepUntilTurnPasses(int from) {
    // A last hit passes no turn: the match ends a frame or two later, once the fallen figure has said so.
    for (int frame = 0; frame < mostFramesPerShot && shared.round == from && !shared.gameIsFinished; ++frame)
        game.frame(frameSeconds);
}

void DuelReferee::drawWind() {
    const int most = EnemyController::windiestLevelWind();
    turnWind = static_cast<float>(engine::Random::range(windDraws, -most, most));
}

PlayerController& DuelReferee::figure(int side) const {
    PlayerController* shooter = side == 0 ? left.get() : right.get();
    if (!shooter)
        throw std::logic_error("the duel's figures are gone");
    return *shooter;
}
