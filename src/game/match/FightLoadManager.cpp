#include "game/match/FightLoadManager.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/match/MatchSettings.h"

#include <string>

void FightLoadManager::fields(engine::Fields& f) {
    f("playerIcon", playerIcon);
    f("enemyIcon", enemyIcon);
    f("availableHeadIcons", availableHeadIcons);
}

void FightLoadManager::start() {
    // A duel scene opened directly (no mode stored yet) still shows the enemy's face.
    gameMode = match::currentGameMode(gameObject().runtime());
    playerIconID = 0;
    if (gameMode == 1 || gameMode == 2)
        enemyIconID = gameMode;
    // The second player takes the opponent's figure, and its face.
    if (gameMode == match::twoPlayersMode)
        enemyIconID = match::duelMode;
    showIcon(playerIcon.get(), playerIconID);
    showIcon(enemyIcon.get(), enemyIconID);
}

void FightLoadManager::showIcon(engine::GameObject* icon, int iconID) const {
    // A portrait in the world or, anchored beside the health bars at any screen shape, in the HUD.
    auto* renderer = icon ? icon->getComponent<engine::SpriteRenderer>() : nullptr;
    auto* image = icon ? icon->getComponent<engine::ui::Image>() : nullptr;
    if (!renderer && !image)
        return;
    if (iconID >= static_cast<int>(availableHeadIcons.size())) {
        engine::log("FightLoadManager on \"" + gameObject().name + "\" has no head icon " +
                    std::to_string(iconID));
        return;
    }
    (renderer ? renderer->texture : image->texture) = availableHeadIcons[iconID];
}
