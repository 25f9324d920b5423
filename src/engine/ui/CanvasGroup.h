#pragma once

#include "engine/Component.h"

namespace engine::ui {

// Settings shared by a UI object and everything below it. Nested groups multiply their alphas; any group
// above that is not interactable, or does not block raycasts, switches that off for everything below it.
class CanvasGroup : public Component {
public:
    static constexpr std::string_view typeId = "CanvasGroup";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;

    // Opacity 0..1, multiplying the colour alpha of every element below.
    float alpha = 1;
    // Whether buttons below take clicks.
    bool interactable = true;
    // Whether elements below catch the pointer; when off the pointer passes through to what lies beneath.
    bool blocksRaycasts = true;
};

} // namespace engine::ui
