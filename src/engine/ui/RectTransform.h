#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Places a UI object inside its parent's rectangle. Anchors and pivot are fractions of a rectangle (0..1,
// origin bottom left); positions and sizes are in reference pixels of the canvas. The anchors pin the
// object's corners to points of the parent: with the two anchors equal the object has the size `sizeDelta`,
// with them apart `sizeDelta` is added to the span between them. The pivot is the point of the object that
// sits at `anchoredPosition` from the anchors, and the point its transform's scale grows from.
// A UI object without one fills its parent. Rotation is not applied to UI.
class RectTransform : public Component {
public:
    static constexpr std::string_view typeId = "RectTransform";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100};

    // The object's rectangle inside `parent`, both in game-view pixels, with `unitScale` game-view pixels
    // per reference pixel.
    Rect place(const Rect& parent, float unitScale) const;
};

} // namespace engine::ui
