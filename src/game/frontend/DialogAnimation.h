#pragma once

#include "engine/Component.h"

namespace engine::ui {
class CanvasGroup;
}

// Fades its panel in over half a second of scaled time each time the panel is shown, and hides it at once
// when it is switched off. The panel is the canvas group on the same object; while the time scale is 0 it
// stays transparent, though it already takes clicks.
class DialogAnimation : public engine::Component {
public:
    static constexpr std::string_view typeId = "DialogAnimation";
    std::string_view typeName() const override { return typeId; }
    void onEnable() override;
    void onDisable() override;

private:
    // Moves the group's opacity from `start` to `end` over `duration` seconds, the first step at once.
    engine::Routine ChangeFloatVal(float start, float end, float duration);

    engine::Ref<engine::ui::CanvasGroup> screen;
};
