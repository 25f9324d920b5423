/*
 * Runs pausing as two states, paused and playing, each entered by one method that cancels the
 * delayed step the other left pending. The state is spread over the shared match state, the global
 * time scale and the global volume, so PauseGame and UnPauseGame must undo each other in all
 * three. Restart and menu go through UnPauseGame before they load a scene.
 */
#include "game/match/PauseManager.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Button.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/services/AdManager.h"

using engine::Routine;

void PauseManager::fields(engine::Fields& f) {
    f("ClosePauseBTN", ClosePauseBTN);
    f("RestartBTN", RestartBTN);
    f("MenuBTN", MenuBTN);
    f("pausePlane", pausePlane);
}

void PauseManager::awake() {
    match::state(*this).isGamePaused = false;
    match::state(*this).enableInput = true;
    engine::Time::setTimeScale(1);
    engine::Time::setFixedDeltaTime(match::physicsStep);
    if (pausePlane)
        pausePlane->setActive(false);
}

void PauseManager::start() {
    pauseBTN = getComponent<engine::ui::Button>();
    const auto bind = [this](const engine::Ref<engine::ui::Button>& button, void (PauseManager::*action)()) {
        if (button)
            button->onClick.connect(*this, [this, action] { (this->*action)(); });
    };
    bind(pauseBTN, &PauseManager::ClickToPauseBTN);
    bind(ClosePauseBTN, &PauseManager::UnPauseGame);
    bind(RestartBTN, &PauseManager::ClickToRestart);
    bind(MenuBTN, &PauseManager::ClickToMenu);
}

void PauseManager::ClickToPauseBTN() { PauseGame(); }

void PauseManager::PauseGame() {
    // A second pause keeps the time scale saved by the first, which may already have frozen the game.
    if (!match::state(*this).isGamePaused)
        savedTimeScale = engine::Time::timeScale();
    match::state(*this).isGamePaused = true;
    match::state(*this).enableInput = false;
    // A resume less than 0.25 s ago still has input waiting to open, which would let the player
    // aim while paused.
    reopening.stop();
    // A second pause during the 0.7 s lets the running countdown go on rather than starting
    // another.
    if (freezing.done())
        freezing = startRoutine(SetTimeScaleToAfter(0, 0.7f));
    engine::AudioListener::setVolume(0);
    if (pausePlane)
        pausePlane->setActive(true);
}

void PauseManager::UnPauseGame() {
    match::state(*this).isGamePaused = false;
    // A resume before the freeze cancels it, so the match never stays frozen behind a hidden panel.
    freezing.stop();
    reopening = startRoutine(reactiveInput());
    engine::Time::setTimeScale(savedTimeScale);
    engine::AudioListener::setVolume(1);
    if (pausePlane)
        pausePlane->setActive(false);
}

// awake() resets the time scale but not the volume, so it is UnPauseGame that lifts the mute
// before the next scene.
void PauseManager::ClickToRestart() {
    Kestrel::AdManager::Instance().ShowRewardedVideo();
    UnPauseGame();
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneName());
}

void PauseManager::ClickToMenu() {
    UnPauseGame();
    engine::SceneManager::loadScene("Menu");
}

Routine PauseManager::SetTimeScaleToAfter(float UpdateTimeScale, float AfterTime) {
    co_await engine::wait(AfterTime);
    engine::Time::setTimeScale(UpdateTimeScale);
}

Routine PauseManager::reactiveInput() {
    // The wait runs on game time, so it counts down only once UnPauseGame has restored the scale.
    co_await engine::wait(0.25f);
    match::state(*this).enableInput = true;
}
