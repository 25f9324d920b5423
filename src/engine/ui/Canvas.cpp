/*
 * Canvases join their own runtime's list when enabled and leave it when disabled, while the static
 * accessor reads the current runtime's list.
 */
#include "engine/ui/Canvas.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <algorithm>

namespace engine::ui {

void Canvas::fields(Fields& f) {
    f("referenceResolution", referenceResolution);
    f("sortingOrder", sortingOrder);
}

void Canvas::onEnable() { gameObject().runtime().canvases().add(*this); }

void Canvas::onDisable() { gameObject().runtime().canvases().remove(*this); }

const std::vector<Canvas*>& Canvas::enabledCanvases() { return Runtime::current().canvases().all(); }

// The smaller ratio wins so that both axes fit: a 1920x1440 view over 1280x720 gives min(1.5, 2) =
// 1.5.
float Canvas::fitScale(Vec2 viewSize, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0)
        return 1;
    return std::min(viewSize.x / reference.x, viewSize.y / reference.y);
}

// The walk starts at the object itself, then climbs.
Canvas* Canvas::enclosing(const GameObject& object) {
    for (const Transform* at = &object.transform(); at; at = at->parent())
        if (Canvas* canvas = at->gameObject().getComponent<Canvas>())
            return canvas;
    return nullptr;
}

} // namespace engine::ui
