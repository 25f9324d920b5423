#pragma once

#include <cstdint>
#include <vector>

namespace engine {
struct InputState;
}

namespace engine::ui {

class Button;
struct UiElement;
class UiLayout;

// Walks the UI with keys and a game controller: Tab, Down and Right (or the D-pad) move the focus to the
// next button, Shift+Tab, Up and Left to the one before, and Enter, Space or A click the focused one. The
// buttons it walks are those a pointer could click now (fully shown, able to take clicks, not covered by a
// panel that catches the pointer, and `navigable`), in reading order: top to bottom, then left to right. Left
// and Right are left to a focused button that takes them itself (a slider's steps), and so are Up and Down
// (a letter box's steps).
//
// The focus ring shows from the first key that walks until the pointer is pressed again or there is nothing
// left to walk; a key pressed while it is hidden only shows it, on the first button. Like PointerRouter it
// holds no pointer to a button between frames: the focused button carries the mark of the current focus.
class FocusNavigator {
public:
    // Reads this frame's keys against the layout; true when it clicked a button (its listeners may have
    // changed the UI).
    bool route(const UiLayout& layout, const InputState& input);

    // The button that has the focus while the ring shows.
    bool hasFocus(const Button& button) const;
    bool ringShown() const { return showRing; }

    // The buttons it walks, in order, as laid out now.
    static std::vector<const UiElement*> walkable(const UiLayout& layout);

private:
    void focus(Button& button);

    std::uint64_t currentFocus = 0;
    std::uint64_t focusesSoFar = 0;
    bool showRing = false;
};

} // namespace engine::ui
