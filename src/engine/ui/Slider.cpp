/*
 * Keeps the value inside its range and mirrors it, as a fraction, onto whichever of the fill image
 * and the handle are set; awake runs a loaded value through setValue so the bar starts out right.
 */
#include "engine/ui/Slider.h"

#include "engine/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

void Slider::fields(Fields& f) {
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("value", current);
    f("fillImage", fillImage);
    f("handleRect", handleRect);
}

void Slider::awake() { setValue(current); }

void Slider::setValue(float value) {
    // The ends are sorted because std::clamp needs low before high; a range of 10 to 0 still
    // works, with 10 giving fraction 0 and 0 giving 1.
    current = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (fillImage)
        fillImage->fillAmount = normalizedValue();
    if (handleRect)
        handleRect->anchorMin.x = handleRect->anchorMax.x = normalizedValue();
}

float Slider::normalizedValue() const {
    // A range of no width would divide by zero.
    return maxValue == minValue ? 0 : std::clamp((current - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

} // namespace engine::ui
