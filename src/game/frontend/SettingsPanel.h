#pragma once

#include "game/frontend/ModalPanel.h"

#include <string>

namespace engine::ui {
class Button;
class Slider;
class Text;
} // namespace engine::ui

// The player's settings, from the menu and from a match's pause panel: the music and effects volumes as
// sliders (dragged with the pointer, or stepped by Left and Right while focused), mute, fullscreen and the
// language, which the button steps through the shipped ones. Every change is stored at once and heard or
// read at once; the app follows the stored fullscreen.
class SettingsPanel : public ModalPanel {
public:
    static constexpr std::string_view typeId = "SettingsPanel";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;
    void Open() override;

    // One key press moves a slider by this many percent.
    static constexpr int volumeStep = 10;

    engine::Ref<engine::ui::Slider> musicSlider;
    engine::Ref<engine::ui::Text> musicValue;
    engine::Ref<engine::ui::Slider> effectsSlider;
    engine::Ref<engine::ui::Text> effectsValue;
    engine::Ref<engine::ui::Button> muteButton;
    engine::Ref<engine::ui::Button> fullscreenButton;
    engine::Ref<engine::ui::Button> doneButton;
    engine::Ref<engine::ui::Button> languageButton;

    void setVolume(const char* key, int percent);
    void ToggleMute();
    void ToggleFullscreen();
    void NextLanguage();

private:
    enum class Bar { None, Music, Effects };
    // Moves a slider from the keys or the pointer.
    void steer(Bar which, engine::ui::Slider* slider, const char* key);
    void show();

    // The slider a press began on, until the release.
    Bar dragging = Bar::None;
};
