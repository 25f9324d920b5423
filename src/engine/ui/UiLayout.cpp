/*
 * Flattens the UI of a scene into one list in drawing order and answers pointer queries by walking
 * that list backwards. World labels go in first, then each outermost canvas with its tree, parents
 * before children. An element starts as a copy of its parent's, so scale, offset, alpha and
 * raycast blocking build up on the way down. Layout rectangles stay unscaled; toView() applies the
 * scales.
 */
#include "engine/ui/UiLayout.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

Rect UiElement::rect() const {
    // A negative scale mirrors the rectangle; its corners swap.
    const Vec2 a = toView(layout.min);
    const Vec2 b = toView(layout.max);
    // With scale -1 and offset 100, a layout span of 10 to 30 maps to 90 and 70 and comes out as
    // 70 to 90.
    return {glm::min(a, b), glm::max(a, b)};
}

// Alpha plays no part here, so a fully transparent image still catches the pointer.
bool UiElement::catchesPointer() const {
    if (inWorld || !blocksRaycasts)
        return false;
    const Image* image = object->getComponent<Image>();
    const Text* text = object->getComponent<Text>();
    return (image && image->enabled() && image->raycastTarget) ||
           (text && text->enabled() && text->raycastTarget);
}

UiLayout UiLayout::of(const Runtime& runtime) {
    // Stays empty without a main camera, which makes addWorldLabels() add nothing.
    WorldToView worldToView;
    if (const Camera* camera = Camera::main(runtime))
        worldToView = [camera](Vec3 world) -> std::optional<Vec2> {
            const Vec3 screen = camera->worldToScreenPoint(world);
            return screen.z < 0 ? std::nullopt : std::optional<Vec2>{Vec2{screen}};
        };
    return UiLayout{runtime, runtime.screenSize(), worldToView};
}

UiLayout::UiLayout(const Runtime& runtime, Vec2 viewSize, const WorldToView& worldToView) {
    const ScreenInsets covered = runtime.screenInsets();
    // Two pairs of insets rather than a rectangle: min holds left and bottom, max holds right and
    // top. Set before any tree is added, since addTree() reads it.
    safeShrink = {{covered.left, covered.bottom}, {covered.right, covered.top}};
    addWorldLabels(runtime, viewSize, worldToView);
    std::vector<Canvas*> roots;
    for (Canvas* canvas : runtime.canvases().all()) {
        const Transform* parent = canvas->transform().parent();
        // A canvas below another one is laid out as part of that tree; as a root it would appear
        // twice.
        if (!(parent && Canvas::enclosing(parent->gameObject())))
            roots.push_back(canvas);
    }
    // Stable, so canvases of equal sorting order keep the order in which the runtime lists them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : roots) {
        UiElement top;
        top.unitScale = canvas->scaleFor(viewSize);
        addTree(canvas->gameObject(), Rect{Vec2{0}, viewSize}, top, true);
    }
}

void UiLayout::addTree(GameObject& object, const Rect& parent, const UiElement& above, bool canvasRoot) {
    UiElement element = above;
    element.object = &object;
    const RectTransform* placement = canvasRoot ? nullptr : object.getComponent<RectTransform>();
    Rect within = parent;
    if (const SafeArea* safe = object.getComponent<SafeArea>(); safe && safe->enabled()) {
        within.min += safeShrink.min;
        // Insets wider than the rectangle leave it empty instead of inverted: 0 to 100 with insets
        // 60 and 50 becomes 60 to 60.
        within.max = glm::max(within.min, within.max - safeShrink.max);
    }
    element.layout = placement ? placement->place(within, above.unitScale) : within;
    for (const CanvasGroup* group : object.getComponents<CanvasGroup>())
        if (group->enabled()) {
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
            element.alpha *= group->alpha;
            element.blocksRaycasts = element.blocksRaycasts && group->blocksRaycasts;
        }
    // The canvas covers the game view whatever its own transform says.
    if (!canvasRoot) {
        const Vec2 growth{object.transform().localScale()};
        const Vec2 pivot = placement ? placement->pivot : Vec2{0.5f};
        // Scaling must leave the pivot where it is, so the offset makes up for the growth. With
        // the pivot at 50, growth 2 and no scale above, the offset is -50: 50 stays at 50 and 60
        // moves to 70.
        const Vec2 pivotAt = element.layout.min + pivot * element.layout.size();
        element.scale = above.scale * growth;
        element.offset = above.toView(pivotAt * (Vec2{1} - growth));
    }
    // Added before its children, so they are drawn over it and are asked first for the pointer.
    laidOut.push_back(element);
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeSelf())
            addTree(child->gameObject(), element.layout, element, false);
}

void UiLayout::addWorldLabels(const Runtime& runtime, Vec2 viewSize, const WorldToView& worldToView) {
    if (!worldToView)
        return;
    const float unitScale =
        Canvas::fitScale(viewSize, {Canvas::defaultReferenceWidth, Canvas::defaultReferenceHeight});
    for (Text* label : runtime.texts().all()) {
        GameObject& object = label->gameObject();
        // A text inside a canvas is added by addTree() instead.
        if (Canvas::enclosing(object))
            continue;
        const std::optional<Vec2> at = worldToView(object.transform().position());
        if (!at)
            continue;
        UiElement element;
        element.object = &object;
        element.unitScale = unitScale;
        element.inWorld = true;
        // A rectangle without size, so the placement is worked out around the projected point.
        const Rect point{*at, *at};
        const RectTransform* placement = object.getComponent<RectTransform>();
        element.layout = placement ? placement->place(point, unitScale) : point;
        laidOut.push_back(element);
    }
}

const UiElement* UiLayout::find(const GameObject& object) const {
    const auto found = std::find_if(laidOut.begin(), laidOut.end(), [&object](const UiElement& element) {
        return element.object == &object;
    });
    return found == laidOut.end() ? nullptr : &*found;
}

const UiElement* UiLayout::catcherAt(Vec2 point) const {
    // Backwards, because the last element drawn is the topmost.
    for (auto element = laidOut.rbegin(); element != laidOut.rend(); ++element)
        if (element->catchesPointer() && element->rect().contains(point))
            return &*element;
    return nullptr;
}

Button* UiLayout::buttonAt(Vec2 point) const {
    const UiElement* catcher = catcherAt(point);
    if (!catcher)
        return nullptr;
    // Climbs past disabled buttons, so an enabled one further up still answers for its children.
    for (const Transform* at = &catcher->object->transform(); at; at = at->parent())
        if (Button* button = at->gameObject().getComponent<Button>(); button && button->enabled())
            return button;
    return nullptr;
}

} // namespace engine::ui
