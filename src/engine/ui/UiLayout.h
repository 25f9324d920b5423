#pragma once

#include "engine/Math.h"
#include "engine/ui/Rect.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace engine::ui {

class Button;

// One switched-on UI object as laid out for one frame. Transient: it points into the scene, so it is
// only good until the scene changes.
struct UiElement {
    GameObject* object = nullptr;
    // Where the layout put it, before the scales of the transforms above and on it.
    Rect layout;
    // Maps a layout point to the game view: point * scale + offset.
    Vec2 scale{1};
    Vec2 offset{0};
    // Game-view pixels per reference pixel of its canvas.
    float unitScale = 1;
    // The product of the alphas of the canvas groups above and on it.
    float alpha = 1;
    bool blocksRaycasts = true;
    // A world-space label rather than a part of a canvas.
    bool inWorld = false;

    Vec2 toView(Vec2 layoutPoint) const { return layoutPoint * scale + offset; }
    // Where it is drawn, in game-view pixels (origin bottom left).
    Rect rect() const;
    // Whether an enabled image or text on it catches the pointer.
    bool catchesPointer() const;
};

// Where a world point appears in the game view, in pixels with the origin at the bottom left; empty when
// it cannot be seen (behind the camera, or no camera).
using WorldToView = std::function<std::optional<Vec2>(Vec3)>;

// The UI of a runtime laid out over a game view: world labels first, then every enabled screen canvas by
// sorting order, each in hierarchy order, so that later elements are drawn over earlier ones.
class UiLayout {
public:
    UiLayout(const Runtime& runtime, Vec2 viewSize, const WorldToView& worldToView);
    // The runtime's UI as it is now over its game view (Runtime::screenSize), world labels placed by its
    // main camera.
    static UiLayout of(const Runtime& runtime);

    const std::vector<UiElement>& elements() const { return laidOut; }
    const UiElement* find(const GameObject& object) const;

    // The topmost element under `point` (game-view pixels) that catches the pointer; null for none.
    const UiElement* catcherAt(Vec2 point) const;
    // The enabled button on the topmost catcher under `point` or on its nearest ancestor that has one.
    // A button that cannot take clicks still shields what lies beneath it.
    Button* buttonAt(Vec2 point) const;

private:
    void addTree(GameObject& object, const Rect& parent, const UiElement& above, bool canvasRoot);
    void addWorldLabels(const Runtime& runtime, Vec2 viewSize, const WorldToView& worldToView);

    std::vector<UiElement> laidOut;
    // The covered edges of the view, game-view pixels.
    Rect safeShrink;
};

} // namespace engine::ui
