/*
 * Every frame lateUpdate asks placement() where the badge belongs, hides it when the answer is
 * OnScreen, and otherwise positions badge, arrow and distance label. placement() feeds camera and
 * screen data to the static place(), and giveWay() may then shift the result along its edge. The
 * geometry runs in game-view pixels, so reference-pixel fields are multiplied by the canvas scale
 * on the way in and the badge's position is divided by it on the way out. The other marker is
 * asked for its placement() before any giving way, so two markers naming each other do not
 * recurse.
 */
#include "game/match/EdgeMarker.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/MatchState.h"

#include <algorithm>

void EdgeMarker::fields(engine::Fields& f) {
    f("target", target);
    f("from", from);
    f("badge", badge);
    f("distanceLabel", distanceLabel);
    f("arrowLabel", arrowLabel);
    f("giveWayTo", giveWayTo);
    f("showWhileAiming", showWhileAiming);
    f("margin", margin);
    f("headHeight", headHeight);
    f("arrowReach", arrowReach);
    f("spacing", spacing);
}

namespace {

struct Bounds {
    engine::Vec2 low;
    engine::Vec2 high;
};

// The badge's centre stays within these on `side`; its label hangs below it, or above it on the bottom edge.
Bounds boundsOn(EdgeMarker::Side side, engine::Vec2 view, float margin, engine::ScreenInsets covered,
                float labelDepth) {
    const bool labelAbove = side == EdgeMarker::Side::Bottom;
    // With margin 64, label depth 30 and nothing covered, y starts at 94 on the left edge but at
    // 64 on the bottom edge, where the 30 comes off the top instead.
    const engine::Vec2 low{covered.left + margin, covered.bottom + margin + (labelAbove ? 0 : labelDepth)};
    // In a view too small for its margins high would drop below low, and the clamps that use these
    // bounds need low <= high.
    const engine::Vec2 high =
        glm::max(low, view - engine::Vec2{covered.right + margin,
                                          covered.top + margin + (labelAbove ? labelDepth : 0)});
    return {low, high};
}

} // namespace

EdgeMarker::Placement EdgeMarker::place(engine::Vec2 target, engine::Vec2 view, float margin,
                                        engine::ScreenInsets covered, float labelDepth) {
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
    const Bounds bounds = boundsOn(placement.side, view, margin, covered, labelDepth);
    // Clamping both axes also handles corners: in a 1600 by 800 view with margin 64 and no label
    // or cover, a target at (-50, 900) counts as Left and lands at (64, 736).
    placement.at = glm::clamp(target, bounds.low, bounds.high);
    return placement;
}

EdgeMarker::Placement EdgeMarker::giveWay(Placement own, Placement other, float spacing, engine::Vec2 view,
                                          float margin, engine::ScreenInsets covered, float labelDepth) {
    if (own.side == Side::OnScreen || other.side == Side::OnScreen)
        return own;
    const engine::Vec2 apart = glm::abs(own.at - other.at);
    // The test is per axis, not by distance: with spacing 160, badges 130 apart on both axes still
    // meet, though their centres are about 184 apart.
    if (apart.x >= spacing || apart.y >= spacing)
        return own;
    const int along = own.side == Side::Left || own.side == Side::Right ? 1 : 0;
    const Bounds bounds = boundsOn(own.side, view, margin, covered, labelDepth);
    const float low = bounds.low[along];
    const float high = bounds.high[along];
    // With bounds 64 to 736 the middle is 400, so another badge at 300 sends this one up by a
    // spacing of 160, to 460.
    const float away = other.at[along] <= (low + high) / 2 ? 1.0f : -1.0f;
    float moved = other.at[along] + away * spacing;
    if (moved < low || moved > high)
        moved = other.at[along] - away * spacing;
    // The bounds win over the spacing, so on a short edge the badges may end up closer than
    // `spacing`.
    own.at[along] = std::clamp(moved, low, high);
    return own;
}

bool EdgeMarker::wanted() const {
    if (!match::state(*this).gameIsStarted || match::state(*this).gameIsFinished)
        return false;
    const engine::GameObject* duelist = target.get();
    if (!duelist || !duelist->activeInHierarchy())
        return false;
    return match::state(*this).isArrowInScene || (showWhileAiming && match::state(*this).playersTurn);
}

float EdgeMarker::labelDepth() const {
    const engine::ui::Text* label = distanceLabel.get();
    const auto* spot = label ? label->gameObject().getComponent<engine::ui::RectTransform>() : nullptr;
    return spot ? spot->sizeDelta.y : 0;
}

EdgeMarker::Placement EdgeMarker::placement() const {
    const engine::Camera* camera = engine::Camera::main(gameObject().runtime());
    const engine::ui::Canvas* canvas = engine::ui::Canvas::enclosing(gameObject());
    // wanted() also establishes that the target exists, which the dereference below relies on.
    if (!badge || !wanted() || !camera || !canvas)
        return {};
    const engine::Runtime& runtime = gameObject().runtime();
    const engine::Vec2 view = runtime.screenSize();
    const float unit = canvas->scaleFor(view);
    const engine::Vec3 head = target->transform().position() + engine::Vec3{0, headHeight, 0};
    return place(engine::Vec2{camera->worldToScreenPoint(head)}, view, margin * unit, runtime.screenInsets(),
                 labelDepth() * unit);
}

void EdgeMarker::lateUpdate() {
    engine::GameObject* shown = badge.get();
    if (!shown)
        return;
    Placement placed = placement();
    shown->setActive(placed.side != Side::OnScreen);
    if (placed.side == Side::OnScreen)
        return;
    engine::Runtime& runtime = gameObject().runtime();
    const engine::Vec2 view = runtime.screenSize();
    // A side other than OnScreen means placement() found a canvas and a target, so neither is
    // checked again here.
    const float unit = engine::ui::Canvas::enclosing(gameObject())->scaleFor(view);
    if (const EdgeMarker* other = giveWayTo.get())
        placed = giveWay(placed, other->placement(), spacing * unit, view, margin * unit,
                         runtime.screenInsets(), labelDepth() * unit);
    auto* spot = shown->getComponent<engine::ui::RectTransform>();
    if (spot)
        spot->anchoredPosition = placed.at / unit;
    // The value indexes both tables below, so their entries must keep the order of Side.
    const auto side = static_cast<std::size_t>(placed.side);
    if (engine::ui::Text* arrow = arrowLabel.get()) {
        static constexpr const char* glyphs[] = {"", "\u25C0", "\u25B6", "\u25B2", "\u25BC"};
        static constexpr engine::Vec2 outward[] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        arrow->text = glyphs[side];
        if (auto* point = arrow->gameObject().getComponent<engine::ui::RectTransform>())
            point->anchoredPosition = outward[side] * arrowReach;
    }
    engine::ui::Text* label = distanceLabel.get();
    if (!label)
        return;
    if (auto* under = label->gameObject().getComponent<engine::ui::RectTransform>()) {
        // The label's own position is kept once, before the first offset; reading it again each
        // frame would add up the shift on the bottom edge.
        if (!labelKept)
            labelBelow = under->anchoredPosition;
        labelKept = true;
        // On the bottom edge the arrow takes the place under the badge, so the distance goes over it.
        const float over = spot ? spot->sizeDelta.y + under->sizeDelta.y : 0;
        // For a badge 80 high and a label 30 high the shift is 110, which takes a label centred 55
        // below the badge to 55 above it.
        under->anchoredPosition = labelBelow + engine::Vec2{0, placed.side == Side::Bottom ? over : 0};
    }
    // The cast drops the fraction, so 12.9 units reads "12m".
    if (from.get())
        label->text = std::to_string(static_cast<int>(
                          glm::length(target->transform().position() - from->transform().position()))) +
                      "m";
}
