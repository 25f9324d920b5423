#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/FontFace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {

// A text label, in the interface's rounded font (or the plain body font), with an optional outline or drop
// shadow so it reads on art. Under a canvas it is placed in its UI object's rectangle by its alignment;
// outside every canvas it is a world-space label: its object's world position, seen through the main camera,
// is the label's anchor point (a RectTransform on it then gives its size and offset in reference pixels), and
// it is drawn under the screen canvases at a constant size on screen. Lines break only at '\n'; a text longer
// than its rectangle runs over it. The designer's text is an entry of the message catalogs: it is shown in
// the runtime's language from awake on, and again when the language changes while it still shows it; a text
// that code writes is the code's to translate.
class Text : public Component {
public:
    static constexpr std::string_view typeId = "Text";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    // The height of the font's em square, in reference pixels; never drawn below minimumPointSize.
    float fontSize = 14;
    Color color{1};
    Alignment alignment = Alignment::MiddleCenter;
    // Whether the label's rectangle catches the pointer; world-space labels never do.
    bool raycastTarget = true;
    FontFace font = FontFace::Display;
    // A ring of `outlineWidth` reference pixels round the glyphs, drawn under them; none while transparent.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2;
    // A copy of the text drawn under it, `shadowOffset` reference pixels away (y up); none while transparent.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{2, -3};

    // The least em a text is drawn at, in screen points (CSS pixels on a page): a phone held sideways
    // halves the reference size, which would leave small labels unreadable.
    static constexpr float minimumPointSize = 12;
    // The em in pixels on a view of `unitScale` pixels per reference pixel and `pixelsPerPoint` pixels per
    // screen point.
    int pixelSize(float unitScale, float pixelsPerPoint) const;

    // -1, 0 or 1: left, centre or right; bottom, middle or top.
    int horizontalAlignment() const { return static_cast<int>(alignment) % 3 - 1; }
    int verticalAlignment() const { return 1 - static_cast<int>(alignment) / 3; }

    // Every enabled text of the current runtime, in the order they were switched on.
    static const std::vector<Text*>& enabledTexts();

    // Shows the designer's text in the runtime's language if the language changed since it was shown and
    // nothing else has been written over it.
    void followLanguage();

private:
    // The designer's text, and its translation as last shown.
    std::string designerText;
    std::string shownTranslation;
    std::uint64_t languageShown = 0;
};

} // namespace engine::ui
