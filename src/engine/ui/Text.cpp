/*
 * Keeps a label's text in step with the runtime's language and its place in the runtime's list of
 * texts. On awake the loaded text is put aside as the catalog key and replaced by its translation;
 * followLanguage later compares the catalogs' generation and looks the key up again. Comparing the
 * shown text with the last translation tells whether code has written over it.
 */
#include "engine/ui/Text.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/i18n/Translations.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Text::fields(Fields& f) {
    f("text", text);
    f("fontSize", fontSize);
    f("color", color);
    f("alignment", alignment,
      {{"upperLeft", Alignment::UpperLeft},
       {"upperCenter", Alignment::UpperCenter},
       {"upperRight", Alignment::UpperRight},
       {"middleLeft", Alignment::MiddleLeft},
       {"middleCenter", Alignment::MiddleCenter},
       {"middleRight", Alignment::MiddleRight},
       {"lowerLeft", Alignment::LowerLeft},
       {"lowerCenter", Alignment::LowerCenter},
       {"lowerRight", Alignment::LowerRight}});
    f("raycastTarget", raycastTarget);
    f("font", font, {{"body", FontFace::Body}, {"display", FontFace::Display}});
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
    f("shadowColor", shadowColor);
    f("shadowOffset", shadowOffset);
}

int Text::pixelSize(float unitScale, float pixelsPerPoint) const {
    const long scaled = std::lround(fontSize * unitScale);
    // The minimum applies only to a text with some size: font size 14 at scale 0.5 rounds to 7 and
    // is raised to 12 at one pixel per point, while a scaled size of 0 stays 0, for which the
    // rasterizer gives an empty image.
    return static_cast<int>(scaled <= 0 ? 0
                                        : std::max(scaled, std::lround(minimumPointSize * pixelsPerPoint)));
}

void Text::awake() {
    designerText = text;
    languageShown = gameObject().runtime().state<i18n::Translations>().generation();
    text = shownTranslation =
        std::string{gameObject().runtime().state<i18n::Translations>().catalog().text(designerText)};
}

void Text::followLanguage() {
    const i18n::Translations& translations = gameObject().runtime().state<i18n::Translations>();
    if (languageShown == translations.generation())
        return;
    // Noted before the check below, so a text that code has written over is not examined again
    // until the next change.
    languageShown = translations.generation();
    if (designerText.empty() || text != shownTranslation)
        return;
    text = shownTranslation = std::string{translations.catalog().text(designerText)};
}

void Text::onEnable() {
    // Catches up with a language change made while the text was switched off.
    followLanguage();
    gameObject().runtime().texts().add(*this);
}

void Text::onDisable() { gameObject().runtime().texts().remove(*this); }

const std::vector<Text*>& Text::enabledTexts() { return Runtime::current().texts().all(); }

} // namespace engine::ui
