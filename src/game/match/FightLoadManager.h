#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {
class GameObject;
class Texture;
} // namespace engine

// The fight intro's two portraits (sprites or UI images): before the first frame it shows the player's head
// on `playerIcon` and the opponent of the chosen mode on `enemyIcon` (the computer enemy in the duel, the
// hunt's picture in the bird hunt).
class FightLoadManager : public engine::Component {
public:
    static constexpr std::string_view typeId = "FightLoadManager";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;

    engine::Ref<engine::GameObject> playerIcon;
    engine::Ref<engine::GameObject> enemyIcon;
    int playerIconID = 0;
    int enemyIconID = 0;
    int gameMode = 0;
    // Index 0 the player, 1 the computer enemy, 2 the bird hunt's opponent.
    std::vector<engine::Texture*> availableHeadIcons;

private:
    void showIcon(engine::GameObject* icon, int iconID) const;
};
