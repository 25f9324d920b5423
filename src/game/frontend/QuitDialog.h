#pragma once

#include "engine/Ref.h"
#include "game/frontend/ModalPanel.h"

namespace engine::ui {
class Button;
}

// The menu's "Quit the game?" question. Escape on the menu asks it (or, with the settings open, closes those
// first), and answers No when it is already asked; Yes ends the game as closing the window does, saving
// first.
class QuitDialog : public ModalPanel {
public:
    static constexpr std::string_view typeId = "QuitDialog";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;

    engine::Ref<engine::ui::Button> yesButton;
    engine::Ref<engine::ui::Button> noButton;

    void ClickToYes();
};
