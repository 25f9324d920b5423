#include "engine/ui/FocusNavigator.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

Button* buttonOf(const UiElement& element) { return element.object->getComponent<Button>(); }

constexpr float fullyShown = 0.99f;

} // namespace

std::vector<const UiElement*> FocusNavigator::walkable(const UiLayout& layout) {
    std::vector<const UiElement*> found;
    for (const UiElement& element : layout.elements()) {
        Button* button = element.inWorld ? nullptr : buttonOf(element);
        // A panel still fading in is not walked yet, so keys pressed for the game as it comes up (a throw
        // as a hunt's time runs out) do not land on its buttons.
        if (!button || !button->navigable || !button->canTakeClicks() || element.alpha < fullyShown)
            continue;
        // What the pointer could not reach, the keys do not either: a panel over it catches both.
        if (layout.buttonAt(element.rect().centre()) != button)
            continue;
        found.push_back(&element);
    }
    // Reading order; buttons whose centres lie within half the smaller height count as one row.
    std::stable_sort(found.begin(), found.end(), [](const UiElement* a, const UiElement* b) {
        const Rect ra = a->rect();
        const Rect rb = b->rect();
        const float row = 0.5f * std::min(ra.size().y, rb.size().y);
        if (std::abs(ra.centre().y - rb.centre().y) > row)
            return ra.centre().y > rb.centre().y;
        return ra.centre().x < rb.centre().x;
    });
    return found;
}

void FocusNavigator::focus(Button& button) {
    currentFocus = ++focusesSoFar;
    button.focusMark = currentFocus;
}

bool FocusNavigator::hasFocus(const Button& button) const {
    return showRing && currentFocus != 0 && button.focusMark == currentFocus;
}

bool FocusNavigator::route(const UiLayout& layout, const InputState& input) {
    if (input.pressed)
        showRing = false;
    const std::vector<const UiElement*> order = walkable(layout);
    const auto focused = std::find_if(order.begin(), order.end(), [this](const UiElement* element) {
        return hasFocus(*buttonOf(*element));
    });
    // Nothing to walk (a match in play): the keys are the game's, and the ring goes, so a throw pressed as a
    // panel comes up only shows the ring there and clicks nothing.
    if (order.empty()) {
        showRing = false;
        return false;
    }
    // A panel opened over the focus, or the focused button went: the ring moves to the first one left.
    if (showRing && focused == order.end())
        focus(*buttonOf(*order.front()));

    const bool takesSides = focused != order.end() && buttonOf(**focused)->takesLeftAndRight;
    const bool takesUpDown = focused != order.end() && buttonOf(**focused)->takesUpAndDown;
    const bool forward = input.keyPressed(Key::Next) || (!takesUpDown && input.keyPressed(Key::Down)) ||
                         (!takesSides && input.keyPressed(Key::Right));
    const bool back = input.keyPressed(Key::Previous) || (!takesUpDown && input.keyPressed(Key::Up)) ||
                      (!takesSides && input.keyPressed(Key::Left));
    const bool submit = input.keyPressed(Key::Submit);
    if (!(forward || back || submit))
        return false;
    if (!showRing) {
        showRing = true;
        focus(*buttonOf(*order.front()));
        return false;
    }
    const auto at = std::find_if(order.begin(), order.end(),
                                 [this](const UiElement* element) { return hasFocus(*buttonOf(*element)); });
    const std::size_t index = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
    if (submit) {
        Button* button = buttonOf(*order[index]);
        Lifecycle::call(*button, "onClick", [button] { button->click(); });
        return true;
    }
    const std::size_t count = order.size();
    focus(*buttonOf(*order[forward ? (index + 1) % count : (index + count - 1) % count]));
    return false;
}

} // namespace engine::ui
