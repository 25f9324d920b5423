#include "engine/render/SpriteRenderer.h"

#include "engine/Fields.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::fields(Fields& f) {
    f("texture", texture);
    f("size", size);
    f("pivot", pivot);
    f("color", color);
    f("sortingOrder", sortingOrder);
    f("visible", visible);
    f("mainTextureOffset", material.mainTextureOffset);
    f("mainTextureScale", material.mainTextureScale);
}

void SpriteRenderer::onEnable() { switchedOn.push_back(this); }

void SpriteRenderer::onDisable() { std::erase(switchedOn, this); }

SpriteRenderer::~SpriteRenderer() { std::erase(switchedOn, this); }

} // namespace engine
