/*
 * Pairs presses with releases by number: a press stamps a fresh number on the button under it, and
 * a release clicks if the button there still carries that number. Numbers start at 1, leaving 0
 * for no press.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

bool PointerRouter::route(const UiLayout& layout, const InputState& input) {
    if (input.pressed) {
        // Counted even when no button is hit, so marks left by older presses stop matching.
        currentPress = ++pressesSoFar;
        if (Button* button = layout.buttonAt(input.pointer); button && button->canTakeClicks())
            button->pressMark = currentPress;
    }
    if (!input.released || currentPress == 0)
        return false;
    Button* button = layout.buttonAt(input.pointer);
    const bool clicked = button && button->pressMark == currentPress && button->canTakeClicks();
    // Cleared before the listeners run, and also when nothing is clicked.
    currentPress = 0;
    if (!clicked)
        return false;
    button->pressMark = 0;
    Lifecycle::call(*button, "onClick", [button] { button->click(); });
    return true;
}

bool PointerRouter::showsPressed(const Button& button, const Button* underPointer,
                                 const InputState& input) const {
    return input.held && currentPress != 0 && button.pressMark == currentPress && underPointer == &button;
}

} // namespace engine::ui
