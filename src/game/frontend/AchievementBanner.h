#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui
namespace match {
struct Achievement;
}

// Announces each achievement just earned (the runtime's AchievementNews), one at a time and oldest first:
// `card`, anchored at the top of the screen and kept clear of the aiming below, slides down, stays a while
// and slides back up. Timed on the unscaled clock, so a match's slow motion at its end does not hold it.
class AchievementBanner : public engine::Component {
public:
    static constexpr std::string_view typeId = "AchievementBanner";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    // The one being shown, if any.
    const match::Achievement* showing() const { return shown; }

    engine::Ref<engine::ui::RectTransform> card;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> line;
    // The card's top edge, in reference pixels from the screen's top, when shown; it hides above the screen.
    float shownTop = -12;
    float slideSeconds = 0.3f;
    float holdSeconds = 2.4f;

private:
    void place();

    const match::Achievement* shown = nullptr;
    float elapsed = 0;
};
