/*
 * A button's state and click: canTakeClicks() tells whether it may be clicked, and click() passes
 * the click on to the listeners of onClick.
 */
#include "engine/ui/Button.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Button::fields(Fields& f) {
    f("interactable", interactable);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("navigable", navigable);
    f("takesLeftAndRight", takesLeftAndRight);
    f("takesUpAndDown", takesUpAndDown);
}

bool Button::hasFocus() const { return gameObject().runtime().focusNavigator().hasFocus(*this); }

void Button::onDisable() { pressMark = 0; }

bool Button::canTakeClicks() const {
    if (!interactable || !isActiveAndEnabled())
        return false;
    // Starts at the button's own object and climbs to the root: one enabled group that is not
    // interactable blocks the click, while a disabled group has no say.
    for (const Transform* at = &transform(); at; at = at->parent())
        for (const CanvasGroup* group : at->gameObject().getComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable)
                return false;
    return true;
}

// Does not ask canTakeClicks() itself; that is left to the caller.
void Button::click() { onClick.raise(); }

} // namespace engine::ui
