#include "game/projectiles/ExplosionAtlas.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/PlaySfx.h"

namespace {
constexpr float customSpriteLifetime = 2;
}

void ExplosionAtlas::fields(engine::Fields& f) {
    f("explosionSfx", explosionSfx);
    sheet.fields(f);
    f("isCustomSprite", isCustomSprite);
}

void ExplosionAtlas::awake() {
    sheet.begin(engine::Time::time(), gameObject(), typeId);
    renderer = getComponent<engine::SpriteRenderer>();
    playSfx(gameObject(), explosionSfx);
    if (isCustomSprite)
        engine::destroy(gameObject(), customSpriteLifetime);
}

void ExplosionAtlas::update() {
    if (isCustomSprite)
        return;
    sheet.step(engine::Time::time());
    if (renderer)
        sheet.show(renderer->material);
    // A slow frame may step over the last frame; the sheet then loops until a step lands on it.
    if (sheet.index == sheet.lastFrame())
        engine::destroy(gameObject());
}
