#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

// Eases a health bar to a new value instead of letting it jump: on the bar's Image (whose fillAmount the
// match controller sets every frame) it draws the fill sliding to the new value over `drainSeconds`, while
// `lagBar`, a lighter copy behind it, holds the old value `lagDelay` seconds and then follows over
// `lagSeconds`. Scaled time, so a pause or a hit-stop holds both. The bar's fillAmount is left as it is set.
class BarDrain : public engine::Component {
public:
    static constexpr std::string_view typeId = "BarDrain";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void lateUpdate() override;

    engine::Ref<engine::ui::Image> lagBar;
    float drainSeconds = 0.3f;
    float lagDelay = 0.35f;
    float lagSeconds = 0.45f;

private:
    float goal = 1;
    // Where the fill and the lag bar started sliding from, and seconds since the goal last changed.
    float shownFrom = 1;
    float lagFrom = 1;
    float since = 0;
    float shown = 1;
    float lag = 1;
};
