#pragma once

#include "engine/Component.h"
#include "game/projectiles/SpriteSheet.h"

namespace engine {
class SpriteRenderer;
}

// Plays the sprite sheet on its object's renderer in an endless loop, from the moment it is created.
class AnimatedAtlas : public engine::Component {
public:
    static constexpr std::string_view typeId = "AnimatedAtlas";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override { sheet.fields(f); }
    void awake() override;
    void update() override;

    SpriteSheet sheet;

private:
    engine::Ref<engine::SpriteRenderer> renderer;
};
