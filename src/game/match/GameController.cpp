#include "game/match/GameController.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/replay/Replays.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/match/Difficulty.h"
#include "game/match/MatchReplays.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/match/PlaySfx.h"
#include "game/match/ResultLook.h"
#include "game/services/AdManager.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

using engine::Routine;

namespace {

// Seconds of scaled time from a turn change to the camera's glide towards the next shooter.
constexpr float glideDelay = 0.9f;
// Seconds from the end of a match to its result panel.
constexpr float resultDelay = 1;
// Seconds after the match starts, and after each press, before a result button takes a click.
constexpr float tapDelay = 1;
// The press animation: how much a pressed button grows, and each half's speed (1 takes a second).
constexpr float pressGrowth = 1.1f;
constexpr float pressSpeed = 7;

// The prize. Shot bonus: the coins of the first band whose most shots the match stayed within, else 0.
struct ShotBand {
    int mostShots;
    int coins;
};
// Ordered from fewest shots up, because prizeFor takes the first band that fits: 3 shots pay 150,
// 4 pay 75, 11 fit no band and pay 0.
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
    f("tapSfx", tapSfx);
    f("endSfx", endSfx);
    f("winSfx", winSfx);
    f("loseSfx", loseSfx);
    f("uiPlayerHealthBar", uiPlayerHealthBar);
    f("uiEnemyHealthBar", uiEnemyHealthBar);
    f("uiEnemyInfoPanel", uiEnemyInfoPanel);
    f("uiEnemyDistance", uiEnemyDistance);
    f("gameoverManager", gameoverManager);
    f("uiGameStateLabel", uiGameStateLabel);
    f("uiYouWon", uiYouWon);
    f("uiBirdhuntStatPanel", uiBirdhuntStatPanel);
    f("uiTimeText", uiTimeText);
    f("uiBirdsHitText", uiBirdsHitText);
    f("uiStatBirdHits", uiStatBirdHits);
    f("uiStatBestScore", uiStatBestScore);
    f("availableTime", availableTime);
    f("PlayButton", PlayButton);
    f("MenuButton", MenuButton);
    f("RetryButton", RetryButton);
    f("WatchAgainButton", WatchAgainButton);
    f("uiPrizePanel", uiPrizePanel);
    f("uiPlayerName", uiPlayerName);
    f("uiEnemyName", uiEnemyName);
    f("uiWindPanel", uiWindPanel);
    f("uiWindArrow", uiWindArrow);
    f("uiWindText", uiWindText);
    f("uiLevelPrizeLine", uiLevelPrizeLine);
}

void GameController::awake() {
    const int stored = match::storedGameMode(gameObject().runtime());
    match::state(*this).gameMode = match::currentGameMode(gameObject().runtime());
    // A stored mode that names the other match scene goes back to the menu; this scene plays its own mode
    // for the frame that is left.
    if ((stored == match::duelMode || stored == match::birdHuntMode || stored == match::twoPlayersMode) &&
        stored != match::state(*this).gameMode)
        engine::SceneManager::loadScene("Menu");

    if (flatBg)
        flatBg->setActive(groundType == flat);
    if (curvedBg)
        curvedBg->setActive(groundType == curved);

    engine::Runtime& runtime = gameObject().runtime();
    player = runtime.findWithTag("Player");
    enemy = runtime.findWithTag("enemy");
    cam = runtime.findWithTag("MainCamera");

    if (gameoverManager)
        gameoverManager->setActive(false);
    if (uiWindPanel)
        uiWindPanel->setActive(false);
    if (match::state(*this).gameMode == match::twoPlayersMode) {
        if (uiPlayerName)
            uiPlayerName->text = "Player 1";
        if (uiEnemyName)
            uiEnemyName->text = "Player 2";
    }
    // Read once, as the enemy reads it at its creation: the name and the prize go with the level played.
    matchLevel = match::state(*this).gameMode == match::duelMode ? match::chosenLevel(gameObject().runtime())
                                                                 : std::nullopt;
    if (matchLevel && uiEnemyName)
        uiEnemyName->text = "Enemy: " + match::levelName(*matchLevel);
    if (uiLevelPrizeLine)
        uiLevelPrizeLine->gameObject().setActive(false);
    if (uiBirdhuntStatPanel)
        uiBirdhuntStatPanel->setActive(false);

    match::state(*this).isArrowInScene = false;
    canTap = false;
    match::state(*this).playerCoins = 0;
    match::state(*this).playerArrowShot = 0;
    match::state(*this).gameIsStarted = false;
    match::state(*this).gameIsFinished = false;
    match::state(*this).noMoreShooting = false;
    match::state(*this).round = 0;
    match::state(*this).gameTimer = static_cast<float>(availableTime);
    seconds = 0;
    minutes = 0;
    match::state(*this).birdsHit = 0;
}

void GameController::start() { startRoutine(firstTurn()); }

Routine GameController::firstTurn() {
    SetClickListners();
    startRoutine(activateTap());
    if (match::playsTurns(match::state(*this).gameMode)) {
        startRoutine(roundTurnManager());
        co_return;
    }
    match::state(*this).playersTurn = true;
    match::state(*this).enemysTurn = false;
    match::state(*this).whosTurn = "Player";
    co_await engine::wait(glideDelay);
    auto* camera = cam ? cam->getComponent<CameraController>() : nullptr;
    if (camera && camera->startMoveIsDoneFlag && player)
        glideTo(*player);
}

void GameController::update() {
    updateUiHealthBars();
    updateUiEnemyInfoPanel();
    updateUiWindPanel();
    if (match::state(*this).gameMode == match::birdHuntMode)
        manageGameTimer();
    if (match::state(*this).gameIsFinished || !match::playsTurns(match::state(*this).gameMode))
        return;
    if (match::state(*this).isEnemyDead)
        startRoutine(finishTheGame(1));
    else if (match::state(*this).isPlayerDead)
        startRoutine(finishTheGame(0));
}

Routine GameController::roundTurnManager() {
    if (match::state(*this).gameIsFinished)
        co_return;
    if (match::state(*this).isEnemyDead) {
        startRoutine(finishTheGame(1));
        co_return;
    }
    if (match::state(*this).isPlayerDead) {
        startRoutine(finishTheGame(0));
        co_return;
    }
    ++match::state(*this).round;
    const bool playerNext = match::state(*this).round % 2 == 1;
    match::state(*this).playersTurn = playerNext;
    match::state(*this).enemysTurn = !playerNext;
    match::state(*this).whosTurn = playerNext ? "Player" : "Enemy";
    markTurn();
    co_await engine::wait(glideDelay);

    auto* camera = cam ? cam->getComponent<CameraController>() : nullptr;
    if (!camera)
        co_return;
    if (playerNext && !camera->startMoveIsDoneFlag)
        co_return;
    if (engine::GameObject* shooter = playerNext ? player.get() : enemy.get())
        glideTo(*shooter);
    engine::log("whosTurn: " + match::state(*this).whosTurn);
}

void GameController::markTurn() {
    const auto at = [](const engine::GameObject* shooter) {
        return shooter ? nlohmann::json::array(
                             {shooter->transform().position().x, shooter->transform().position().y})
                       : nlohmann::json{};
    };
    const auto* hand = player ? player->getComponent<PlayerController>() : nullptr;
    const auto* rival = enemy ? enemy->getComponent<EnemyController>() : nullptr;
    gameObject().runtime().replays().checkpoint({{"round", match::state(*this).round},
                                                 {"shots", match::state(*this).playerArrowShot},
                                                 {"playerHealth", hand ? hand->playerCurrentHealth : 0},
                                                 {"enemyHealth", rival ? rival->enemyCurrentHealth : 0},
                                                 {"player", at(player.get())},
                                                 {"enemy", at(enemy.get())}});
}

// Needs cam to hold a CameraController, which both callers check first. The follow target is
// cleared so that it does not compete with the glide, which runs as a routine of the camera, not
// of this controller.
void GameController::glideTo(const engine::GameObject& shooter) {
    auto* camera = cam->getComponent<CameraController>();
    camera->targetToFollow = nullptr;
    camera->startRoutine(camera->goToPosition(camera->cameraCurrentPos, shooter.transform().position(), 1));
}

Routine GameController::finishTheGame(int res) {
    engine::log("Toast : " + std::to_string(match::state(*this).gameMode));
    match::state(*this).gameIsFinished = true;
    playSfx(gameObject(), endSfx);
    // Between two players somebody has always won: their result looks and sounds like a win.
    const bool lost = res == 0 && match::state(*this).gameMode != match::twoPlayersMode;
    playSfx(gameObject(), lost ? loseSfx : winSfx);
    co_await engine::wait(resultDelay);

    if (gameoverManager) {
        gameoverManager->setActive(true);
        if (auto* look = gameoverManager->getComponent<ResultLook>())
            look->show(lost || res != 0 ? res : 1);
    }
    // A panel the scene lacks shows nothing; the prize is paid all the same.
    const auto show = [](const engine::Ref<engine::ui::Text>& label, const std::string& text) {
        if (label)
            label->text = text;
    };
    engine::SettingsStore& store = gameObject().runtime().settings();
    if (res == 2) {
        show(uiGameStateLabel, "Did you have a good hunt?");
        if (uiBirdhuntStatPanel)
            uiBirdhuntStatPanel->setActive(true);
        show(uiStatBirdHits, "Birds Hit: " + std::to_string(match::state(*this).birdsHit));
        // Compared with the file, not with what this copy read at its start: another copy may have
        // kept a higher score since.
        const int best = store.keepLargerInt(match::bestScoreKey, match::state(*this).birdsHit);
        show(uiStatBestScore, "Best Score: " + std::to_string(best));
    } else if (match::state(*this).gameMode == match::twoPlayersMode) {
        show(uiGameStateLabel, res == 1 ? "Player 1 wins!" : "Player 2 wins!");
    } else {
        show(uiGameStateLabel, res == 1 ? "You have Won the game!" : "You have Lost :(");
    }
    // Two players on one device play for the win alone: no coins, nothing stored.
    const bool paid = match::state(*this).gameMode != match::twoPlayersMode;
    match::state(*this).playerCoins =
        paid ? prizeFor(res, match::state(*this).playerArrowShot, engine::Time::timeSinceLevelLoad(),
                        match::state(*this).birdsHit)
             : 0;
    // A win at a level the player chose pays by how rare such a win is; a loss pays the plain prize, so
    // losing quickly to the hardest enemy never pays more than winning.
    const std::optional<int> level = res == 1 ? matchLevel : std::nullopt;
    if (level)
        match::state(*this).playerCoins = match::levelPrize(match::state(*this).playerCoins, *level);
    if (uiLevelPrizeLine) {
        uiLevelPrizeLine->gameObject().setActive(level.has_value());
        if (level)
            uiLevelPrizeLine->text = match::levelPrizeLine(*level);
    }
    show(uiYouWon, "Prize Coins: " + std::to_string(match::state(*this).playerCoins));
    if (uiPrizePanel)
        uiPrizePanel->setActive(paid);
    gameObject().runtime().replays().finalCheckpoint({{"result", res},
                                                      {"prize", match::state(*this).playerCoins},
                                                      {"shots", match::state(*this).playerArrowShot},
                                                      {"birdsHit", match::state(*this).birdsHit}});
    if (paid)
        store.addInt(match::playerCoinsKey, match::state(*this).playerCoins);
    Kestrel::AdManager::Instance().ShowInterstitial();
}

// A lost duel still earns both bonuses, as res only scales winCoins: 4 shots in 45 seconds give 75
// + 100 = 175 for a loss and 375 for a win. In a hunt only the birds count: 6 give 600.
int GameController::prizeFor(int res, int shots, float seconds, int birds) {
    if (res == 2)
        return coinsPerBird * birds;
    int shotBonus = 0;
    for (const ShotBand& band : shotBands)
        if (shots <= band.mostShots) {
            shotBonus = band.coins;
            break;
        }
    // Only the first bound includes its limit: exactly 30 seconds pays 250, exactly 60 pays 50 and
    // exactly 90 pays 0.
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

void GameController::SetClickListners() {
    const auto bind = [this](engine::ui::Button* button, void (GameController::*action)()) {
        // The handler keeps a Ref rather than the raw pointer, so a button that has gone by then
        // reaches click as null and is ignored.
        if (button)
            button->onClick.connect(*this, [this, button = engine::Ref<engine::ui::Button>{button}, action] {
                click(button.get(), [this, action] { (this->*action)(); });
            });
    };
    bind(PlayButton.get(), &GameController::ClickToPlayButton);
    bind(MenuButton.get(), &GameController::ClickToMenuButton);
    bind(RetryButton.get(), &GameController::ClickToRetryButton);
    bind(WatchAgainButton.get(), &GameController::ClickToWatchAgain);
}

// canTap is one gate for all the buttons: closed before the animation starts, it drops further
// presses on any of them until it opens again.
void GameController::click(engine::ui::Button* button, std::function<void()> Task) {
    if (!canTap || !button)
        return;
    playSfx(gameObject(), tapSfx);
    canTap = false;
    startRoutine(animateButton(engine::Ref<engine::GameObject>{button->gameObject()}, std::move(Task)));
}

void GameController::ClickToPlayButton() {
    engine::SceneManager::loadScene("Menu");
    startRoutine(activateTap());
}

void GameController::ClickToMenuButton() {
    engine::SceneManager::loadScene("Menu");
    startRoutine(activateTap());
}

// Loading the active scene again brings up a new controller, whose awake resets the match.
void GameController::ClickToRetryButton() {
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneName());
    startRoutine(activateTap());
}

void GameController::ClickToWatchAgain() {
    match::watchLatestMatch(gameObject().runtime());
    startRoutine(activateTap());
}

// Grows the button, shrinks it back and then runs Task. At speed 7 each half takes about 1/7
// second, so the action follows the press by roughly 0.29 seconds.
Routine GameController::animateButton(engine::Ref<engine::GameObject> _btn, std::function<void()> Task) {
    constexpr float speed = pressSpeed;
    canTap = false;
    if (!_btn)
        co_return;
    // Taken as the resting scale that the second half returns to, so a press must not start while
    // another is still animating; the closed gate sees to that.
    const engine::Vec3 from = _btn->transform().localScale();
    const engine::Vec3 to = from * pressGrowth;
    // The button is looked up again after every wait: a scene change may take it away meanwhile.
    float t = 0;
    // Tested before the step, so the last step goes past 1: at 60 frames a second t grows by about
    // 0.117 and the ninth step ends at 1.05.
    while (t <= 1 && _btn) {
        t += engine::Time::deltaTime() * speed;
        _btn->transform().setLocalScale(
            {engine::smoothstep(from.x, to.x, t), engine::smoothstep(from.y, to.y, t), from.z});
        co_await engine::nextFrame();
    }
    float u = 0;
    while (u <= 1 && _btn) {
        u += engine::Time::deltaTime() * speed;
        _btn->transform().setLocalScale(
            {engine::smoothstep(to.x, from.x, u), engine::smoothstep(to.y, from.y, u), from.z});
        co_await engine::nextFrame();
    }
    // Task comes last, after the gate is open, and runs even if the button has gone. An empty one
    // is skipped, since calling an empty std::function throws.
    canTap = true;
    if (Task)
        Task();
}

// Opens the gate but does not close it: presses during the wait are dropped only if canTap was
// already false, as awake leaves it.
Routine GameController::activateTap() {
    co_await engine::wait(tapDelay);
    canTap = true;
}
