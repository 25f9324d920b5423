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
// camera has moved. It keeps clear of the covered edges of the view (a banner).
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
    // level with the target along that edge.
    static Placement place(engine::Vec2 target, engine::Vec2 view, float margin,
                           engine::ScreenInsets covered);

    // The duelist pointed at, and the one the distance is measured from.
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> from;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::ui::Text> distanceLabel;
    engine::Ref<engine::ui::Text> arrowLabel;
    // Shown during the player's aim as well as in flight (the enemy's marker), or in flight only.
    bool showWhileAiming = true;
    // Reference pixels from the edge to the badge's centre.
    float margin = 64;
    // World units above the target's position that count as its head.
    float headHeight = 0.4f;
    // Reference pixels from the badge's centre to its arrow.
    float arrowReach = 44;

private:
    bool wanted() const;
};
