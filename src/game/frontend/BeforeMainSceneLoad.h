#pragma once

#include "engine/Component.h"

class GameSetting;

namespace engine::ui {
class Image;
class Slider;
} // namespace engine::ui

namespace Kestrel {

// The boot screen: fills its progress bar, in the settings asset's colour, over three seconds of scaled
// time, then opens the scene at build index 1, the main menu. It waits for no service. Without a settings
// asset the bar keeps the scene's colour and the menu still opens.
class BeforeMainSceneLoad : public engine::Component {
public:
    static constexpr std::string_view typeId = "BeforeMainSceneLoad";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;

    // The bar, ranging 0 to 1.
    engine::Ref<engine::ui::Slider> SceneProgress;
    // The bar's fill.
    engine::Ref<engine::ui::Image> FillImage;
    // Set at start; null when the resources hold no settings asset.
    GameSetting* gameSetting = nullptr;

private:
    void ShowMainScene();
    // Fills the bar over `timeDelay` seconds, the first step one frame after the start, then loads the menu.
    engine::Routine updateProgress(float timeDelay);
};

} // namespace Kestrel
