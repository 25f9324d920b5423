#pragma once

#include "engine/Component.h"

namespace engine::ui {
class Button;
}

// The pause button of a match and the panel it opens. Pausing mutes the sound and closes the player's input
// at once and freezes the game 0.7 s of game time later; the panel resumes, restarts or goes to the menu.
// It sits on the pause button's own object.
class PauseManager : public engine::Component {
public:
    static constexpr std::string_view typeId = "PauseManager";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;

    void ClickToPauseBTN();
    void PauseGame();
    void UnPauseGame();
    void ClickToRestart();
    void ClickToMenu();

    engine::Ref<engine::ui::Button> ClosePauseBTN;
    engine::Ref<engine::ui::Button> RestartBTN;
    engine::Ref<engine::ui::Button> MenuBTN;
    engine::Ref<engine::GameObject> pausePlane;

private:
    engine::Routine SetTimeScaleToAfter(float UpdateTimeScale, float AfterTime);
    engine::Routine reactiveInput();

    engine::Ref<engine::ui::Button> pauseBTN;
    float savedTimeScale = 1;
    // The pending freeze and input re-opening, cancelled when the other state comes first.
    engine::RoutineHandle freezing;
    engine::RoutineHandle reopening;
};
