/*
 * Projects the target's head into the view each frame and moves a badge to the edge it lies
 * beyond. lateUpdate() asks wanted() whether the match calls for a marker, then place() for the
 * side and point; place() depends on its arguments alone. Two units meet here: the margin is
 * scaled up to pixels for place(), and the point it returns is scaled back down to canvas units.
 */
#include "game/match/EdgeMarker.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/GameController.h"

#include <algorithm>

void EdgeMarker::fields(engine::Fields& f) {
    f("target", target);
    f("from", from);
    f("badge", badge);
    f("distanceLabel", distanceLabel);
    f("arrowLabel", arrowLabel);
    f("showWhileAiming", showWhileAiming);
    f("margin", margin);
    f("headHeight", headHeight);
    f("arrowReach", arrowReach);
}

EdgeMarker::Placement EdgeMarker::place(engine::Vec2 target, engine::Vec2 view, float margin,
                                        engine::ScreenInsets covered) {
    Placement placement;
    if (target.x < 0)
        placement.side = Side::Left;
    else if (target.x > view.x)
        placement.side = Side::Right;
    else if (target.y > view.y)
        placement.side = Side::Top;
    else if (target.y < 0)
        placement.side = Side::Bottom;
    else
        return placement;
    const engine::Vec2 low{covered.left + margin, covered.bottom + margin};
    // Raising the upper corner to at least `low` keeps the clamp's range valid when the margins
    // and covered edges leave no room; the badge then sits at `low`.
    const engine::Vec2 high =
        glm::max(low, view - engine::Vec2{covered.right + margin, covered.top + margin});
    // The clamp pulls the outlying coordinate in and keeps the other where it fits. In a 1000 x
    // 600 view with a margin of 50 and nothing covered, (1300, 200) becomes (950, 200).
    placement.at = glm::clamp(target, low, high);
    return placement;
}

bool EdgeMarker::wanted() const {
    if (!GameController::gameIsStarted || GameController::gameIsFinished)
        return false;
    const engine::GameObject* duelist = target.get();
    if (!duelist || !duelist->activeInHierarchy())
        return false;
    // A flying projectile is enough by itself; aiming counts only on the player's turn and with
    // the flag set.
    return GameController::isArrowInScene || (showWhileAiming && GameController::playersTurn);
}

void EdgeMarker::lateUpdate() {
    engine::GameObject* shown = badge.get();
    if (!shown)
        return;
    const engine::Camera* camera = engine::Camera::main();
    const engine::ui::Canvas* canvas = engine::ui::Canvas::enclosing(gameObject());
    if (!wanted() || !camera || !canvas) {
        shown->setActive(false);
        return;
    }
    engine::Runtime& runtime = gameObject().runtime();
    // wanted() has already ruled out a null target.
    const engine::GameObject& duelist = *target;
    const engine::Vec2 view = runtime.screenSize();
    const float unit = canvas->scaleFor(view);
    const engine::Vec3 head = duelist.transform().position() + engine::Vec3{0, headHeight, 0};
    const Placement placement =
        place(engine::Vec2{camera->worldToScreenPoint(head)}, view, margin * unit, runtime.screenInsets());
    shown->setActive(placement.side != Side::OnScreen);
    if (placement.side == Side::OnScreen)
        return;
    if (auto* spot = shown->getComponent<engine::ui::RectTransform>())
        spot->anchoredPosition = placement.at / unit;
    if (engine::ui::Text* arrow = arrowLabel.get()) {
        // Both tables are indexed by Side, so their entries must keep the enum's order.
        static constexpr const char* glyphs[] = {"", "\u25C0", "\u25B6", "\u25B2", "\u25BC"};
        static constexpr engine::Vec2 outward[] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        const auto side = static_cast<std::size_t>(placement.side);
        arrow->text = glyphs[side];
        if (auto* spot = arrow->gameObject().getComponent<engine::ui::RectTransform>())
            spot->anchoredPosition = outward[side] * arrowReach;
    }
    // Measured between the two positions, without headHeight, and cut to a whole number: 12.9
    // shows as "12m".
    if (engine::ui::Text* label = distanceLabel.get(); label && from.get())
        label->text = std::to_string(static_cast<int>(
                          glm::length(duelist.transform().position() - from->transform().position()))) +
                      "m";
}
