/*
 * Takes the player from the menu into a match. Every button ends in startMatch(), which records
 * the mode, asks for an ad, plays the tap and hands over to a routine that loads the scene when
 * the sound has ended. DailyCard enters by the same path through ClickToComputer().
 */
#include "game/frontend/MenuController.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/MatchSettings.h"
#include "game/match/PlaySfx.h"
#include "game/services/AdManager.h"

#include <string>

void MenuController::fields(engine::Fields& f) {
    f("ComputerBTN", ComputerBTN);
    f("HuntingBTN", HuntingBTN);
    f("TwoPlayersBTN", TwoPlayersBTN);
    f("tapSfx", tapSfx);
    f("coinLabel", coinLabel);
}

void MenuController::awake() {
    // Undoes whatever a paused match left behind.
    engine::Time::setTimeScale(1);
    engine::Time::setFixedDeltaTime(match::physicsStep);
    coinLabel->text = "Coins: " + std::to_string(gameObject().runtime().settings().getInt("PlayerCoins", 0));
}

void MenuController::start() {
    ComputerBTN->onClick.connect(*this, [this] { ClickToComputer(); });
    HuntingBTN->onClick.connect(*this, [this] { ClickToHunting(); });
    if (TwoPlayersBTN)
        TwoPlayersBTN->onClick.connect(*this, [this] { ClickToTwoPlayers(); });
}

void MenuController::ClickToComputer() { startMatch(1, "Game"); }

void MenuController::ClickToHunting() { startMatch(2, "BirdHunt"); }

void MenuController::ClickToTwoPlayers() { startMatch(match::twoPlayersMode, "Game"); }

void MenuController::startMatch(int mode, const std::string& scene) {
    // Once a match is on its way, later clicks change neither the stored mode nor the scene, and
    // start no second routine.
    if (leaving)
        return;
    leaving = true;
    gameObject().runtime().state<Choice>().gameMode = mode;
    gameObject().runtime().settings().setInt("GAMEMODE", mode);
    Kestrel::AdManager::Instance().ShowInterstitial();
    playSfx(gameObject(), tapSfx);
    startRoutine(loadAfterTap(scene));
}

// The name is taken by value because the routine goes on after startMatch() has returned, when the
// string its reference named may be gone.
engine::Routine MenuController::loadAfterTap(std::string scene) {
    const auto* tap = getComponent<engine::AudioSource>();
    auto heard = engine::waitUntil([tap] { return !tap->isPlaying(); });
    co_await heard;
    engine::SceneManager::loadScene(scene);
}
