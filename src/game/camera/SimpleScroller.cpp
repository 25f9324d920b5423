/*
 * Slides a sprite's texture sideways by adding damper times coef per second to its offset, which
 * keeps growing even without a renderer.
 */
#include "game/camera/SimpleScroller.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

void SimpleScroller::fields(engine::Fields& f) { f("coef", coef); }

void SimpleScroller::awake() { renderer = getComponent<engine::SpriteRenderer>(); }

void SimpleScroller::lateUpdate() {
    offset += damper * engine::Time::deltaTime() * coef;
    if (renderer)
        renderer->material.mainTextureOffset = {offset, 0};
}
