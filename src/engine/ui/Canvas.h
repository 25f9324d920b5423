#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine::ui {

// The root of a screen-space UI: its object and everything below it are laid out over the whole game view
// and drawn after the world. Sizes below a canvas are in reference pixels: the reference size is scaled
// uniformly to fit the game view (at 1280x720 one reference pixel is one pixel). A canvas below another
// canvas is just part of the outer one.
class Canvas : public Component {
public:
    static constexpr std::string_view typeId = "Canvas";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    static constexpr float defaultReferenceWidth = 1280;
    static constexpr float defaultReferenceHeight = 720;

    Vec2 referenceResolution{defaultReferenceWidth, defaultReferenceHeight};
    // Canvases are drawn by ascending order, equal orders in the order they were switched on.
    int sortingOrder = 0;

    // Game-view pixels per reference pixel for a game view of `viewSize` pixels.
    float scaleFor(Vec2 viewSize) const { return fitScale(viewSize, referenceResolution); }
    // The scale that fits `reference` into `viewSize` whole; 1 for an empty reference.
    static float fitScale(Vec2 viewSize, Vec2 reference);

    // Every enabled canvas of the current runtime, in the order they were switched on.
    static const std::vector<Canvas*>& enabledCanvases();
    // The nearest canvas on the object or above it, enabled or not; null for an object outside every canvas.
    static Canvas* enclosing(const GameObject& object);
};

} // namespace engine::ui
