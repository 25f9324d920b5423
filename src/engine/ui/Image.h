#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>

namespace engine {
class Texture;
}

namespace engine::ui {

// A rectangle of plain colour, or of a texture tinted by the colour, filling its UI object's rectangle.
// `fillAmount` below 1 shows only that fraction of it, cut horizontally from the fill origin: health and
// progress bars.
class Image : public Component {
public:
    static constexpr std::string_view typeId = "Image";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;

    enum class FillOrigin { Left, Right };

    Color color{1};
    // Null draws plain colour. Owned by the asset library.
    Texture* texture = nullptr;
    // 0 shows nothing, 1 all of it; values outside are clamped when drawn.
    float fillAmount = 1;
    // What is drawn instead of `fillAmount` while an animation eases the bar towards it; none when empty.
    std::optional<float> shownFill;
    // The fraction drawn now.
    float drawnFill() const { return shownFill.value_or(fillAmount); }
    FillOrigin fillOrigin = FillOrigin::Left;
    // Whether the image catches the pointer (and so can be clicked, for a button on it or above it).
    bool raycastTarget = true;
};

} // namespace engine::ui
