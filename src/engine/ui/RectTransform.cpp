/*
 * Computes a UI object's rectangle from its parent's, treating both axes alike.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Fields.h"

namespace engine::ui {

void RectTransform::fields(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

// With the default fields, a parent 1000 wide from 0 and a scale of 2, both anchors fall at 500,
// the size is 200 and the rectangle spans 400 to 600.
Rect RectTransform::place(const Rect& parent, float unitScale) const {
    const Vec2 lowAnchor = parent.min + anchorMin * parent.size();
    const Vec2 highAnchor = parent.min + anchorMax * parent.size();
    const Vec2 size = highAnchor - lowAnchor + sizeDelta * unitScale;
    const Vec2 pivotAt = glm::mix(lowAnchor, highAnchor, pivot) + anchoredPosition * unitScale;
    const Vec2 min = pivotAt - pivot * size;
    return {min, min + size};
}

} // namespace engine::ui
