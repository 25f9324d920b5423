/*
 * Registers the group's settings by name; `Button::canTakeClicks` consults `interactable` up the
 * hierarchy.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/Fields.h"

namespace engine::ui {

void CanvasGroup::fields(Fields& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

} // namespace engine::ui
