#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {
class GameObject;
class Prefab;
} // namespace engine

// A short popup that rises and fades out, then removes its object: damage numbers and "Headshot!" over a
// duelist, "+1" over a bird, "+3 s" beside the hunt's timer. In the world it rises `rise` world units; in a
// canvas (with a RectTransform) `rise` reference pixels. Its Text's colour fades over the last `fadeFrom`
// part of its life. Scaled time, so it waits out a pause.
class FloatingText : public engine::Component {
public:
    static constexpr std::string_view typeId = "FloatingText";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;

    // A copy of `prefab` (which carries a FloatingText and a Text) at `at` showing `text`; for a popup in
    // a canvas, `parent` is the UI object it rises in and `at` its anchored position.
    static engine::GameObject& spawn(const engine::Prefab& prefab, const std::string& text, engine::Vec3 at,
                                     engine::GameObject* parent = nullptr);

    float seconds = 0.9f;
    float rise = 1.2f;
    // The fraction of its life, from the start, after which it fades.
    float fadeFrom = 0.55f;
    // The text grows from this size to its own over the first tenth of its life: a pop.
    float popScale = 1.6f;

private:
    float age = 0;
    float baseAlpha = 1;
    float baseSize = 0;
    engine::Vec3 from{0};
    engine::Vec2 anchoredFrom{0};
};
