/*
 * Names the renderer's fields for Fields and enters it in its own runtime's sprite list when
 * enabled, taking it out when disabled; enabledRenderers reads the current runtime's list.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::fields(Fields& f) {
    f("texture", texture);
    f("size", size);
    f("pivot", pivot);
    f("color", color);
    f("sortingOrder", sortingOrder);
    f("visible", visible);
    // The material is flattened: its two values sit beside the renderer's other fields.
    f("mainTextureOffset", material.mainTextureOffset);
    f("mainTextureScale", material.mainTextureScale);
}

void SpriteRenderer::onEnable() { gameObject().runtime().sprites().add(*this); }

void SpriteRenderer::onDisable() { gameObject().runtime().sprites().remove(*this); }

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() {
    return Runtime::current().sprites().all();
}

} // namespace engine
