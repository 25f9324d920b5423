#include "game/match/GameController.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/replay/Replays.h"
#include "game/match/Difficulty.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"

#include <cmath>

using engine::Routine;

namespace {

// Seconds of scaled time from a turn change to the log of whose turn it is, as the camera glides there.
constexpr float glideDelay = 0.9f;
// Seconds from the end of a match to its prize and result.
constexpr float resultDelay = 1;

// The prize. Shot bonus: the coins of the first band whose most shots the match stayed within, else 0.
struct ShotBand {
    int mostShots;
    int coins;
};
constexpr ShotBand shotBands[] = {{3, 150}, {6, 75}, {10, 25}};
// Time bonus by seconds since the scene loaded: up to and including quickSeconds, then under
// steadySeconds, then under slowSeconds; 0 from slowSeconds on.
constexpr float quickSeconds = 30;
constexpr float steadySeconds = 60;
constexpr float slowSeconds = 90;
constexpr int quickCoins = 250;
constexpr int steadyCoins = 100;
constexpr int slowCoins = 50;
// Paid for a won duel on top of both bonuses, and per bird in a hunt.
constexpr int winCoins = 200;
constexpr int coinsPerBird = 100;

} // namespace

void GameController::fields(engine::Fields& f) {
    f("groundType", groundType, {{"flat", flat}, {"curved", curved}});
    f("flatBg", flatBg);
    f("curvedBg", curvedBg);
    f("availableTime", availableTime);
}

void GameController::awake() {
    engine::Runtime& runtime = gameObject().runtime();
    match::MatchState& shared = match::state(runtime);
    const int stored = match::storedGameMode(runtime);
    shared.gameMode = match::currentGameMode(runtime);
    // A stored mode that names the other match scene goes back to the menu; this scene plays its own mode
    // for the frame that is left.
    if ((stored == match::duelMode || stored == match::birdHuntMode || stored == match::twoPlayersMode) &&
        stored != shared.gameMode)
        engine::SceneManager::loadScene("Menu");

    if (flatBg)
        flatBg->setActive(groundType == flat);
    if (curvedBg)
        curvedBg->setActive(groundType == curved);

    // Read once, as the enemy reads it at its creation: the name and the prize go with the level played.
    matchLevel = shared.gameMode == match::duelMode ? match::chosenLevel(runtime) : std::nullopt;

    shared.isArrowInScene = false;
    shared.playerCoins = 0;
    shared.playerArrowShot = 0;
    shared.gameIsStarted = false;
    shared.gameIsFinished = false;
    shared.noMoreShooting = false;
    shared.round = 0;
    shared.gameTimer = static_cast<float>(availableTime);
    shared.birdsHit = 0;
    shared.result = -1;
}

void GameController::start() { startRoutine(firstTurn()); }

Routine GameController::firstTurn() {
    match::MatchState& shared = match::state(*this);
    if (match::playsTurns(shared.gameMode)) {
        startRoutine(roundTurnManager());
        co_return;
    }
    shared.playersTurn = true;
    shared.enemysTurn = false;
    shared.whosTurn = "Player";
    shared.turnGiven.raise();
}

void GameController::update() {
    const match::MatchState& shared = match::state(*this);
    if (shared.gameMode == match::birdHuntMode)
        checkHuntClock();
    if (shared.gameIsFinished || !match::playsTurns(shared.gameMode))
        return;
    if (shared.isEnemyDead)
        startRoutine(finishTheGame(1));
    else if (shared.isPlayerDead)
        startRoutine(finishTheGame(0));
}

void GameController::checkHuntClock() {
    const match::MatchState& shared = match::state(*this);
    // At or below zero rather than exactly zero, so a long frame cannot step over the end of the hunt.
    if (!shared.gameIsFinished && std::ceil(shared.gameTimer - engine::Time::timeSinceLevelLoad()) <= 0)
        startRoutine(finishTheGame(2));
}

Routine GameController::roundTurnManager() {
    match::MatchState& shared = match::state(*this);
    if (shared.gameIsFinished)
        co_return;
    if (shared.isEnemyDead) {
        startRoutine(finishTheGame(1));
        co_return;
    }
    if (shared.isPlayerDead) {
        startRoutine(finishTheGame(0));
        co_return;
    }
    ++shared.round;
    const bool playerNext = shared.round % 2 == 1;
    shared.playersTurn = playerNext;
    shared.enemysTurn = !playerNext;
    shared.whosTurn = playerNext ? "Player" : "Enemy";
    shared.turnGiven.raise();
    co_await engine::wait(glideDelay);
    engine::log("whosTurn: " + shared.whosTurn);
}

Routine GameController::finishTheGame(int res) {
    match::MatchState& shared = match::state(*this);
    engine::log("Toast : " + std::to_string(shared.gameMode));
    shared.gameIsFinished = true;
    shared.result = res;
    shared.matchEnding.raise();
    co_await engine::wait(resultDelay);

    engine::SettingsStore& store = gameObject().runtime().settings();
    // Compared with the file, not with what this copy read at its start: another copy may have kept a
    // higher score since.
    if (res == 2)
        shared.bestScore = store.keepLargerInt(match::bestScoreKey, shared.birdsHit);
    // Two players on one device play for the win alone: no coins, nothing stored.
    const bool paid = shared.gameMode != match::twoPlayersMode;
    shared.playerCoins =
        paid ? prizeFor(res, shared.playerArrowShot, engine::Time::timeSinceLevelLoad(), shared.birdsHit) : 0;
    // A win at a level the player chose pays by how rare such a win is; a loss pays the plain prize, so
    // losing quickly to the hardest enemy never pays more than winning.
    if (res == 1 && matchLevel)
        shared.playerCoins = match::levelPrize(shared.playerCoins, *matchLevel);
    shared.resultReady.raise();
    gameObject().runtime().replays().finalCheckpoint({{"result", res},
                                                      {"prize", shared.playerCoins},
                                                      {"shots", shared.playerArrowShot},
                                                      {"birdsHit", shared.birdsHit}});
    if (paid)
        store.addInt(match::playerCoinsKey, shared.playerCoins);
}

int GameController::prizeFor(int res, int shots, float seconds, int birds) {
    if (res == 2)
        return coinsPerBird * birds;
    int shotBonus = 0;
    for (const ShotBand& band : shotBands)
        if (shots <= band.mostShots) {
            shotBonus = band.coins;
            break;
        }
    const int timeBonus = seconds <= quickSeconds   ? quickCoins
                          : seconds < steadySeconds ? steadyCoins
                          : seconds < slowSeconds   ? slowCoins
                                                    : 0;
    return shotBonus + timeBonus + winCoins * res;
}

void GameController::GameWin() { match::state(*this).isEnemyDead = true; }

void GameController::addBonusTime(engine::Runtime& runtime) {
    match::MatchState& shared = match::state(runtime);
    shared.gameTimer += static_cast<float>(shared.bonusTime);
}
