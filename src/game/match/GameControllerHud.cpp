#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GameController.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The share of its full health a duelist has left, 0 to 1; a duelist with no full health shows empty.
float healthShare(int current, int full) {
    return full > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(full), 0.0f, 1.0f) : 0.0f;
}
} // namespace

// Each bar shows its duelist's health as a share of that duelist's own full health.
void GameController::updateUiHealthBars() {
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode)
        return;
    if (auto* shooter = player ? player->getComponent<PlayerController>() : nullptr;
        shooter && uiPlayerHealthBar)
        uiPlayerHealthBar->fillAmount = healthShare(shooter->playerCurrentHealth, shooter->playerHealth);
    if (auto* shooter = enemy ? enemy->getComponent<EnemyController>() : nullptr; shooter && uiEnemyHealthBar)
        uiEnemyHealthBar->fillAmount = healthShare(shooter->enemyCurrentHealth, shooter->enemyHealth);
}

void GameController::updateUiEnemyInfoPanel() {
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode || !uiEnemyInfoPanel)
        return;
    uiEnemyInfoPanel->setActive(match::state(*this).playersTurn);
    if (!match::state(*this).playersTurn || !player || !enemy || !uiEnemyDistance)
        return;
    const float distance = glm::length(enemy->transform().position() - player->transform().position());
    uiEnemyDistance->text = std::to_string(static_cast<int>(distance)) + "m";
}

void GameController::updateUiWindPanel() {
    if (!uiWindPanel)
        return;
    // From the enemy's aim (it closes the player's input) to its projectile's landing; in a refereed duel,
    // where the wind pushes both sides' throws, all the time.
    const match::MatchState& shared = match::state(*this);
    const bool shown = !shared.gameIsFinished &&
                       (shared.refereed ||
                        (shared.gameMode == match::duelMode && shared.enemysTurn && shared.isArrowInScene));
    if (uiWindPanel->activeSelf() != shown)
        uiWindPanel->setActive(shown);
    if (!shown)
        return;
    const float push = match::state(*this).fakeWindPower;
    if (uiWindText)
        uiWindText->text = windText(push);
    if (uiWindArrow) {
        engine::Transform& arrow = uiWindArrow->transform();
        const engine::Vec3 scale = arrow.localScale();
        arrow.setLocalScale({push < 0 ? -std::abs(scale.x) : std::abs(scale.x), scale.y, scale.z});
        uiWindArrow->setActive(push != 0);
    }
}

std::string GameController::windText(float push) {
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

void GameController::manageGameTimer() {
    if (match::state(*this).gameIsFinished)
        return;
    const int r =
        static_cast<int>(std::ceil(match::state(*this).gameTimer - engine::Time::timeSinceLevelLoad()));
    // At or below zero rather than exactly zero, so a long frame cannot step over the end of the hunt; the
    // clock then stops at 00 : 00.
    const int left = std::max(r, 0);
    seconds = left % 60;
    minutes = left / 60;
    if (r <= 0)
        startRoutine(finishTheGame(2));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d : %02d", minutes, seconds);
    remainingTime = shown;
    if (uiTimeText)
        uiTimeText->text = remainingTime;
    if (uiBirdsHitText)
        uiBirdsHitText->text = std::to_string(match::state(*this).birdsHit);
}
