#pragma once

#include <cstdint>

namespace engine {
struct InputState;
}

namespace engine::ui {

class Button;
class UiLayout;

// Turns the primary pointer into clicks: a press marks the button under it, a release over the same button
// clicks it. The runtime holds one and routes each frame's input through it. It holds no pointer to a button
// between frames, so a button removed mid-press is simply never clicked.
class PointerRouter {
public:
    // Reads this frame's press and release against the layout; true when a click was delivered (its
    // listeners may have changed the UI).
    bool route(const UiLayout& layout, const InputState& input);
    // Whether the press that began on `button` is held with the pointer over it (`underPointer` is what
    // UiLayout::buttonAt gives for the pointer), so that releasing now would click it.
    bool showsPressed(const Button& button, const Button* underPointer, const InputState& input) const;

private:
    std::uint64_t currentPress = 0;
    std::uint64_t pressesSoFar = 0;
};

} // namespace engine::ui
