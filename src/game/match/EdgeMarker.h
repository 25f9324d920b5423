#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"

namespace engine::ui {
class Text;
}

// Points at a duelist the camera does not show: while the player aims and while a projectile flies, a badge
// with the duelist's head and distance sits at the edge of the screen nearest it, an arrow on its outer side.
// It sits on a UI object that fills the canvas; `badge` is its child, shown and placed every frame after the
// camera has moved. The badge and the distance under it (over it on the bottom edge, where the arrow points
// down) keep clear of the covered edges of the view (a banner); a marker given `giveWayTo` moves along its
// edge out of that marker's way where the two would meet.
class EdgeMarker : public engine::Component {
public:
    static constexpr std::string_view typeId = "EdgeMarker";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void lateUpdate() override;

    enum class Side { OnScreen, Left, Right, Top, Bottom };
    struct Placement {
        Side side = Side::OnScreen;
        // The badge's centre, game-view pixels (origin bottom left).
        engine::Vec2 at{0};
    };
    // Where the badge goes for a target seen at `target` in a game view of `view` pixels: on the edge it is
    // beyond (left and right before top and bottom), `margin` pixels in from it and from the covered edges,
    // level with the target along that edge; `labelDepth` more pixels from the edge its label faces.
    static Placement place(engine::Vec2 target, engine::Vec2 view, float margin, engine::ScreenInsets covered,
                           float labelDepth = 0);
    // `own` moved along its edge so that it keeps `spacing` pixels from `other` where the two would meet (on
    // one edge, or round a corner): away from it towards the middle of the edge, or the other way where
    // that runs out of room.
    static Placement giveWay(Placement own, Placement other, float spacing, engine::Vec2 view, float margin,
                             engine::ScreenInsets covered, float labelDepth = 0);

    // The duelist pointed at, and the one the distance is measured from.
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> from;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::ui::Text> distanceLabel;
    engine::Ref<engine::ui::Text> arrowLabel;
    // The marker this one moves aside for, if any.
    engine::Ref<EdgeMarker> giveWayTo;
    // Shown during the player's aim as well as in flight (the enemy's marker), or in flight only.
    bool showWhileAiming = true;
    // Reference pixels from the edge to the badge's centre.
    float margin = 64;
    // World units above the target's position that count as its head.
    float headHeight = 0.4f;
    // Reference pixels from the badge's centre to its arrow.
    float arrowReach = 44;
    // Reference pixels kept between the centres of two badges: a badge and two labels, whichever side of
    // its badge each label is on.
    float spacing = 160;

    // Where this marker's badge goes this frame, game-view pixels; OnScreen when it is hidden.
    Placement placement() const;

private:
    bool wanted() const;
    // Reference pixels the distance label reaches beyond the badge.
    float labelDepth() const;
    engine::Vec2 labelBelow{0};
    bool labelKept = false;
};
