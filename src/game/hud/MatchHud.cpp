/*
 * Draws the match state on the HUD and runs the result panel. awake() finds the duelists and the
 * camera, hides what is not wanted yet and connects to the shared match state, whose signals start
 * the camera glide, the end sounds and the result panel. update() reads the same state each frame
 * for the health bars, the enemy's distance, the wind and the hunt's clock. A result button's
 * click goes through click(), which is gated by `canTap`, then through the press animation, and
 * only then to its action.
 */
#include "game/hud/MatchHud.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/match/Difficulty.h"
#include "game/match/GameController.h"
#include "game/match/MatchReplays.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/match/PlaySfx.h"
#include "game/match/ResultLook.h"
#include "game/services/AdManager.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::Routine;

namespace {

// Seconds of scaled time from a turn change to the camera's glide towards the next shooter.
constexpr float glideDelay = 0.9f;
// Seconds after the match starts, and after each press, before a result button takes a click.
constexpr float tapDelay = 1;
// The press animation: how much a pressed button grows, and each half's speed (1 takes a second).
constexpr float pressGrowth = 1.1f;
// At 7 each half lasts about a seventh of a second, so a button's action follows its click by
// roughly 0.29 seconds.
constexpr float pressSpeed = 7;

// The share of its full health a duelist has left, 0 to 1; a duelist with no full health shows empty.
float healthShare(int current, int full) {
    // The casts keep the division from being a whole-number one: 30 of 120 gives 0.25, not 0.
    // Health below zero shows as an empty bar.
    return full > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(full), 0.0f, 1.0f) : 0.0f;
}

} // namespace

void MatchHud::fields(engine::Fields& f) {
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

// After the match controller's awake, which sets the mode and the level.
void MatchHud::awake() {
    engine::Runtime& runtime = gameObject().runtime();
    // Any of these may be missing from a scene, so each use checks its reference first.
    player = runtime.findWithTag("Player");
    enemy = runtime.findWithTag("enemy");
    cam = runtime.findWithTag("MainCamera");
    const int mode = match::state(runtime).gameMode;
    if (gameoverManager)
        gameoverManager->setActive(false);
    if (uiWindPanel)
        uiWindPanel->setActive(false);
    if (mode == match::twoPlayersMode) {
        if (uiPlayerName)
            uiPlayerName->text = "Player 1";
        if (uiEnemyName)
            uiEnemyName->text = "Player 2";
    }
    // The match controller is looked for on this same object. Without one, or without a level, the
    // enemy's name stays as it is.
    const auto* rules = getComponent<GameController>();
    if (const auto level = rules ? rules->level() : std::nullopt; level && uiEnemyName)
        uiEnemyName->text = "Enemy: " + match::levelName(*level);
    if (uiLevelPrizeLine)
        uiLevelPrizeLine->gameObject().setActive(false);
    if (uiBirdhuntStatPanel)
        uiBirdhuntStatPanel->setActive(false);
    canTap = false;
    countdownStopped = false;
    seconds = 0;
    minutes = 0;
    match::MatchState& shared = match::state(runtime);
    // The turn is read when the signal comes and handed on by value, so the delayed glide keeps to
    // the shooter it was started for.
    shared.turnGiven.connect(*this,
                             [this] { startRoutine(glideToShooter(match::state(*this).playersTurn)); });
    shared.matchEnding.connect(*this, [this] { soundTheEnd(); });
    shared.resultReady.connect(*this, [this] { showResult(); });
}

void MatchHud::start() {
    SetClickListners();
    // awake() left the buttons blocked; this opens them after the first delay.
    startRoutine(activateTap());
}

void MatchHud::update() {
    const match::MatchState& shared = match::state(*this);
    updateUiHealthBars();
    updateUiEnemyInfoPanel();
    updateUiWindPanel();
    if (shared.gameMode == match::birdHuntMode)
        updateHuntClock();
}

Routine MatchHud::glideToShooter(bool playerNext) {
    co_await engine::wait(glideDelay);
    auto* camera = cam ? cam->getComponent<CameraController>() : nullptr;
    // The glide to the player is skipped until the camera has finished its opening move; the glide
    // to the enemy does not wait for that.
    if (!camera || (playerNext && !camera->startMoveIsDoneFlag))
        co_return;
    if (engine::GameObject* shooter = playerNext ? player.get() : enemy.get()) {
        // The follow target is dropped before the glide starts, so the two do not both steer the
        // camera.
        camera->targetToFollow = nullptr;
        // Started on the camera, not on the HUD, so the movement belongs to the component that it
        // moves.
        camera->startRoutine(
            camera->goToPosition(camera->cameraCurrentPos, shooter->transform().position(), 1));
    }
}

void MatchHud::soundTheEnd() {
    const match::MatchState& shared = match::state(*this);
    playSfx(gameObject(), endSfx);
    // Between two players somebody has always won: their result looks and sounds like a win.
    const bool lost = shared.result == 0 && shared.gameMode != match::twoPlayersMode;
    playSfx(gameObject(), lost ? loseSfx : winSfx);
}

// Reads `result` as 0 for a loss (between two players, a win for the second), 1 for a win and 2
// for a finished hunt. Texts and panels are filled from the shared state, so that must be final
// when the signal comes.
void MatchHud::showResult() {
    const match::MatchState& shared = match::state(*this);
    const int res = shared.result;
    const bool lost = res == 0 && shared.gameMode != match::twoPlayersMode;
    if (gameoverManager) {
        gameoverManager->setActive(true);
        // Only a result of 0 between two players is changed, to 1, so the panel takes its winning
        // look; 0 in another mode, 1 and 2 pass as they are.
        if (auto* look = gameoverManager->getComponent<ResultLook>())
            look->show(lost || res != 0 ? res : 1);
    }
    // A panel the scene lacks shows nothing.
    const auto show = [](const engine::Ref<engine::ui::Text>& label, const std::string& text) {
        if (label)
            label->text = text;
    };
    if (res == 2) {
        show(uiGameStateLabel, "Did you have a good hunt?");
        if (uiBirdhuntStatPanel)
            uiBirdhuntStatPanel->setActive(true);
        show(uiStatBirdHits, "Birds Hit: " + std::to_string(shared.birdsHit));
        show(uiStatBestScore, "Best Score: " + std::to_string(shared.bestScore));
    } else if (shared.gameMode == match::twoPlayersMode) {
        show(uiGameStateLabel, res == 1 ? "Player 1 wins!" : "Player 2 wins!");
    } else {
        show(uiGameStateLabel, res == 1 ? "You have Won the game!" : "You have Lost :(");
    }
    const auto* rules = getComponent<GameController>();
    // A level's prize line needs both a win and a level; in any other case the line is switched
    // off.
    const std::optional<int> level = res == 1 && rules ? rules->level() : std::nullopt;
    if (uiLevelPrizeLine) {
        uiLevelPrizeLine->gameObject().setActive(level.has_value());
        if (level)
            uiLevelPrizeLine->text = match::levelPrizeLine(*level);
    }
    show(uiYouWon, "Prize Coins: " + std::to_string(shared.playerCoins));
    if (uiPrizePanel)
        uiPrizePanel->setActive(shared.gameMode != match::twoPlayersMode);
    // Asked for last, when the result panel is already filled in.
    Kestrel::AdManager::Instance().ShowInterstitial();
}

// Each bar shows its duelist's health as a share of that duelist's own full health.
void MatchHud::updateUiHealthBars() {
    const match::MatchState& shared = match::state(*this);
    if (shared.gameMode == match::birdHuntMode)
        return;
    if (auto* shooter = player ? player->getComponent<PlayerController>() : nullptr;
        shooter && uiPlayerHealthBar)
        uiPlayerHealthBar->fillAmount = healthShare(shooter->playerCurrentHealth, shooter->playerHealth);
    if (auto* shooter = enemy ? enemy->getComponent<EnemyController>() : nullptr; shooter && uiEnemyHealthBar)
        uiEnemyHealthBar->fillAmount = healthShare(shooter->enemyCurrentHealth, shooter->enemyHealth);
}

void MatchHud::updateUiEnemyInfoPanel() {
    const match::MatchState& shared = match::state(*this);
    if (shared.gameMode == match::birdHuntMode || !uiEnemyInfoPanel)
        return;
    // The panel shows only on the player's turn, and the distance is not worked out while it is
    // hidden.
    uiEnemyInfoPanel->setActive(shared.playersTurn);
    if (!shared.playersTurn || !player || !enemy || !uiEnemyDistance)
        return;
    const float distance = glm::length(enemy->transform().position() - player->transform().position());
    // The cast cuts the fraction off: 12.9 units reads "12m".
    uiEnemyDistance->text = std::to_string(static_cast<int>(distance)) + "m";
}

void MatchHud::updateUiWindPanel() {
    const match::MatchState& shared = match::state(*this);
    if (!uiWindPanel)
        return;
    // From the enemy's aim (it closes the player's input) to its projectile's landing.
    const bool shown = shared.gameMode == match::duelMode && shared.enemysTurn && shared.isArrowInScene &&
                       !shared.gameIsFinished;
    // Runs each frame, so the panel is switched only when its state differs.
    if (uiWindPanel->activeSelf() != shown)
        uiWindPanel->setActive(shown);
    if (!shown)
        return;
    const float push = shared.fakeWindPower;
    if (uiWindText)
        uiWindText->text = windText(push);
    if (uiWindArrow) {
        engine::Transform& arrow = uiWindArrow->transform();
        const engine::Vec3 scale = arrow.localScale();
        // The sign is put on the absolute width, so repeated frames do not flip the arrow back and
        // forth: a width of 2 with a push of -3 becomes -2 and stays there, and a later positive
        // push restores 2.
        arrow.setLocalScale({push < 0 ? -std::abs(scale.x) : std::abs(scale.x), scale.y, scale.z});
        uiWindArrow->setActive(push != 0);
    }
}

std::string MatchHud::windText(float push) {
    if (push == 0)
        return "calm";
    char shown[32];
    // Whole forces as they are; a fractional one to a tenth.
    if (push == std::round(push))
        std::snprintf(shown, sizeof shown, "%d", static_cast<int>(std::abs(push)));
    else
        std::snprintf(shown, sizeof shown, "%.1f", std::abs(push));
    return shown;
}

// Until the frame the hunt ends, then it stands: a bird hit by a throw still in the air adds nothing shown.
void MatchHud::updateHuntClock() {
    const match::MatchState& shared = match::state(*this);
    if (countdownStopped)
        return;
    // Noted before the drawing, not after a return, so the frame in which the hunt ends still
    // writes its time and hits once.
    countdownStopped = shared.gameIsFinished;
    // Rounded up, so 00 : 00 appears only when the time has run out: a timer of 90 after 24.6
    // seconds leaves 65.4, counted as 66 and shown as 01 : 06.
    const int r = static_cast<int>(std::ceil(shared.gameTimer - engine::Time::timeSinceLevelLoad()));
    // The clock stops at 00 : 00.
    const int left = std::max(r, 0);
    seconds = left % 60;
    minutes = left / 60;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d : %02d", minutes, seconds);
    remainingTime = shown;
    if (uiTimeText)
        uiTimeText->text = remainingTime;
    if (uiBirdsHitText)
        uiBirdsHitText->text = std::to_string(shared.birdsHit);
}

void MatchHud::SetClickListners() {
    const auto bind = [this](engine::ui::Button* button, void (MatchHud::*action)()) {
        // The handler keeps a reference object, not the bare pointer, so click() gets null if the
        // button has gone. The action is a member function, which lets one handler serve all four
        // buttons.
        if (button)
            button->onClick.connect(*this, [this, button = engine::Ref<engine::ui::Button>{button}, action] {
                click(button.get(), [this, action] { (this->*action)(); });
            });
    };
    bind(PlayButton.get(), &MatchHud::ClickToPlayButton);
    bind(MenuButton.get(), &MatchHud::ClickToMenuButton);
    bind(RetryButton.get(), &MatchHud::ClickToRetryButton);
    bind(WatchAgainButton.get(), &MatchHud::ClickToWatchAgain);
}

void MatchHud::click(engine::ui::Button* button, std::function<void()> Task) {
    if (!canTap || !button)
        return;
    playSfx(gameObject(), tapSfx);
    // Closed at once, so a second click on this or another result button cannot start its own
    // action during the animation.
    canTap = false;
    startRoutine(animateButton(engine::Ref<engine::GameObject>{button->gameObject()}, std::move(Task)));
}

void MatchHud::ClickToPlayButton() {
    engine::SceneManager::loadScene("Menu");
    startRoutine(activateTap());
}

void MatchHud::ClickToMenuButton() {
    engine::SceneManager::loadScene("Menu");
    startRoutine(activateTap());
}

void MatchHud::ClickToRetryButton() {
    // Loading the active scene by its name starts the match over, whichever scene holds this HUD.
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneName());
    startRoutine(activateTap());
}

void MatchHud::ClickToWatchAgain() {
    match::watchLatestMatch(gameObject().runtime());
    startRoutine(activateTap());
}

Routine MatchHud::animateButton(engine::Ref<engine::GameObject> _btn, std::function<void()> Task) {
    constexpr float speed = pressSpeed;
    canTap = false;
    if (!_btn)
        co_return;
    // The resting size is kept for the way back; only width and height grow, by a tenth, while
    // depth stays as it was.
    const engine::Vec3 from = _btn->transform().localScale();
    const engine::Vec3 to = from * pressGrowth;
    // The button is looked up again after every wait: a scene change may take it away meanwhile.
    float t = 0;
    // Runs until `t` has passed 1, so the number of frames depends on the frame rate but the
    // duration hardly does.
    while (t <= 1 && _btn) {
        t += engine::Time::deltaTime() * speed;
        _btn->transform().setLocalScale(
            {engine::smoothstep(from.x, to.x, t), engine::smoothstep(from.y, to.y, t), from.z});
        co_await engine::nextFrame();
    }
    float u = 0;
    // The same curve with its ends swapped brings the button back to its resting size.
    while (u <= 1 && _btn) {
        u += engine::Time::deltaTime() * speed;
        _btn->transform().setLocalScale(
            {engine::smoothstep(to.x, from.x, u), engine::smoothstep(to.y, from.y, u), from.z});
        co_await engine::nextFrame();
    }
    // Taps are opened before the action runs. If the button went away during the animation, both
    // loops end early and the action still follows.
    canTap = true;
    if (Task)
        Task();
}

// Blocks nothing itself: it only opens the taps once the delay is over, so whoever needs them
// closed has to clear `canTap` first.
Routine MatchHud::activateTap() {
    co_await engine::wait(tapDelay);
    canTap = true;
}
