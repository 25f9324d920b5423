#pragma once

#include "engine/Component.h"
#include "game/projectiles/SpriteSheet.h"

namespace engine {
class AudioClip;
class SpriteRenderer;
} // namespace engine

// A one-shot effect: plays its sound and its sprite sheet once from creation, and removes its object at the
// end of the first frame that shows the sheet's last frame. With `isCustomSprite` the art is no sheet: the
// texture is left alone and the object goes 2 s after creation.
class ExplosionAtlas : public engine::Component {
public:
    static constexpr std::string_view typeId = "ExplosionAtlas";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    engine::AudioClip* explosionSfx = nullptr;
    SpriteSheet sheet;
    bool isCustomSprite = false;

private:
    engine::Ref<engine::SpriteRenderer> renderer;
};
