#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// Aims the player's throw without a pointer: Up and Down (or the left stick up and down) turn the angle,
// Right and Left (the stick right and left) raise and lower the power, and Enter, Space, a controller's A or
// a trigger throws. A tap moves one degree or one percent; holding moves steadily. It drives the player's
// own aim step with the drag that gives the same angle and power, so the arm, the labels, the dots and the
// launch are those of a drag. The pointer goes first: while it is held the keys are left alone. The last
// aim is kept for the next throw.
class KeyboardAim : public engine::Component {
public:
    static constexpr std::string_view typeId = "KeyboardAim";
    std::string_view typeName() const override { return typeId; }
    void update() override;

    // Degrees and percent per second of holding.
    static constexpr float degreesPerSecond = 45;
    static constexpr float percentPerSecond = 50;

    // The drag, from the current point back to the press point, that aims at `degrees` with `power`
    // percent: a drag of 4 world units is 100 %.
    static engine::Vec2 dragFor(float degrees, float power);

    // What the next throw aims at: 0 to 90 degrees, 0 to 100 percent.
    float angle = 45;
    float power = 50;

private:
    bool aiming = false;
};
