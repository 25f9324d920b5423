#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui
class MenuController;

// The menu's card of the day's duel: says what it is ("Hard, Axe, 42 m") and the best result of the day;
// a click plays it as the Duel card plays a duel, at the day's level. Back on the menu, the level the
// player had chosen is theirs again.
class DailyCard : public engine::Component {
public:
    static constexpr std::string_view typeId = "DailyCard";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;

    engine::Ref<MenuController> menu;
    engine::Ref<engine::ui::Text> challengeLine;
    engine::Ref<engine::ui::Text> bestLine;

    void ClickToDaily();
};
