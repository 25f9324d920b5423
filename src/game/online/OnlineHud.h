#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace engine::ui {
class Text;
}

// The duel HUD's online part: both players' names over the health bars (this player's marked), whose turn
// it is with the clock's seconds counting down, and how the connection stands ("Connected",
// "Reconnecting...", "Opponent dropped"). Its object is switched off in a match that is not online.
class OnlineHud : public engine::Component {
public:
    static constexpr std::string_view typeId = "OnlineHud";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    engine::Ref<engine::ui::Text> uiClock;
    engine::Ref<engine::ui::Text> uiLink;
    engine::Ref<engine::ui::Text> uiPlayerName;
    engine::Ref<engine::ui::Text> uiEnemyName;

    // "Your turn 0:27" or "Ana's turn 0:05"; empty between turns.
    static std::string clockText(bool ownTurn, const std::string& otherName, float secondsLeft);
};
