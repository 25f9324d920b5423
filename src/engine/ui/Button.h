#pragma once

#include "engine/Component.h"
#include "engine/Listeners.h"
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

// A clickable UI object. It catches the pointer through the images and texts on its object and below it.
// A click is a press and a release of the primary pointer both over this button, with the button able to
// take clicks at both moments. While a press that began on it is held over it, the image on its object is
// tinted with `pressedColor`; while it cannot take clicks, with `disabledColor`.
class Button : public Component {
public:
    static constexpr std::string_view typeId = "Button";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void onDisable() override;

    // Called in order on each click, right after the frame's input is read (before start and update), so
    // never while a frame is drawn, with or without a UI drawer. Game code connects to it with the
    // component that owns the listener; a listener whose owner is gone is dropped, and one connected
    // during a click is called from the next click on.
    Listeners onClick;

    bool interactable = true;
    // Whether keys and a controller walk to it (FocusNavigator); a match's pause button, which Escape opens
    // anyway, is left out so the arrow keys stay with the aim.
    bool navigable = true;
    // Left and Right reach its own code while it has the focus, instead of moving the focus (a slider).
    bool takesLeftAndRight = false;
    // Up and Down reach its own code while it has the focus (a letter box's steps).
    bool takesUpAndDown = false;
    Color normalColor{1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Enabled, interactable, on a switched-on object and in no group that forbids interaction.
    bool canTakeClicks() const;
    // It has the keys' focus, with the ring shown.
    bool hasFocus() const;
    // Calls the listeners, as a click does.
    void click();

private:
    friend class PointerRouter;
    friend class FocusNavigator;
    // The press that began on this button; 0 for none.
    std::uint64_t pressMark = 0;
    // The focus it was given last; it has the focus while that is the navigator's current one.
    std::uint64_t focusMark = 0;
};

} // namespace engine::ui
