/*
 * Each frame steps the sheet to the current engine time and shows it on the renderer's material,
 * if there is one.
 */
#include "game/projectiles/AnimatedAtlas.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

void AnimatedAtlas::awake() {
    sheet.begin(engine::Time::time(), gameObject(), typeId);
    renderer = getComponent<engine::SpriteRenderer>();
}

void AnimatedAtlas::update() {
    sheet.step(engine::Time::time());
    if (renderer)
        sheet.show(renderer->material);
}
