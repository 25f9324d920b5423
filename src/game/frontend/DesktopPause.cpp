#include "game/frontend/DesktopPause.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "game/frontend/ModalPanel.h"
#include "game/match/MatchState.h"
#include "game/match/PauseManager.h"
#include "game/services/AdManager.h"
#include "platform/AdNetwork.h"

namespace {

// A full-screen ad takes the focus too, though the player never left the game.
bool adCoversTheGame() {
    const engine::GameObject* object = engine::Runtime::current().find(Kestrel::AdManager::typeId);
    const auto* service = object ? object->getComponent<Kestrel::AdManager>() : nullptr;
    if (!service)
        return false;
    const auto up = [](const std::shared_ptr<platform::Ad>& ad) { return ad && ad->showing(); };
    return up(service->interstitialView) || up(service->rewardedVideoAd);
}

} // namespace

void DesktopPause::start() { pause = getComponent<PauseManager>(); }

void DesktopPause::update() {
    if (!engine::Input::escapePressed())
        return;
    // Escape closes the settings opened over the pause panel before it resumes the match.
    if (ModalPanel* settings = ModalPanel::named("SettingsPanel"); settings && settings->isOpen()) {
        settings->Close();
        return;
    }
    if (match::state(*this).gameIsFinished)
        return;
    if (match::state(*this).isGamePaused)
        pause->UnPauseGame();
    else
        pause->PauseGame();
}

void DesktopPause::onApplicationFocus(bool focus) {
    // Coming back, the player resumes when ready; the panel waits.
    if (!focus && !match::state(*this).isGamePaused && !match::state(*this).gameIsFinished &&
        !adCoversTheGame())
        pause->PauseGame();
}
