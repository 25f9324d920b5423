#pragma once

#include "engine/Component.h"

namespace engine::ui {

class Image;
class RectTransform;

// A bar showing a value between a minimum and a maximum through the fill fraction of its fill image
// (progress bars), and where a handle is given, by the handle standing at the value along the bar. It
// takes no pointer input.
class Slider : public Component {
public:
    static constexpr std::string_view typeId = "Slider";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void awake() override;

    float minValue = 0;
    float maxValue = 1;
    // The image whose fill shows the value; may be null.
    Ref<Image> fillImage;
    // The thumb, a child of the bar whose anchors are moved to the value's point of the bar's width; may be
    // null.
    Ref<RectTransform> handleRect;

    float value() const { return current; }
    // Clamps to minValue..maxValue and shows it on the fill image and the handle at once.
    void setValue(float value);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;

private:
    float current = 0;
};

} // namespace engine::ui
