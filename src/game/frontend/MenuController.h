#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class AudioClip;
}
namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

// The main menu: shows the coin total and starts the chosen match scene. Every visit builds it anew from
// the scene, so the total is read once, at creation.
class MenuController : public engine::Component {
public:
    static constexpr std::string_view typeId = "MenuController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;

    // The last mode chosen in this run: 1 the duel, 2 the bird hunt. Match scenes read the stored
    // "GAMEMODE" instead.
    struct Choice {
        int gameMode = 1;
    };

    engine::Ref<engine::ui::Button> ComputerBTN;
    engine::Ref<engine::ui::Button> HuntingBTN;
    // Two people on this device, one figure each; optional.
    engine::Ref<engine::ui::Button> TwoPlayersBTN;
    engine::AudioClip* tapSfx = nullptr;
    engine::Ref<engine::ui::Text> coinLabel;

    // The duel against the computer.
    void ClickToComputer();
    // The bird hunt.
    void ClickToHunting();
    // The duel between two players.
    void ClickToTwoPlayers();

private:
    // Stores the mode before the match scene loads, so that scene never sends the player back here, and
    // asks the ad service for a full-screen ad on the way. The first choice is the one that counts.
    void startMatch(int mode, const std::string& scene);
    // Loads the scene once the tap has been heard: loading at once would cut it off with the menu.
    engine::Routine loadAfterTap(std::string scene);

    bool leaving = false;
};
