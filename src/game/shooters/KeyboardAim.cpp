#include "game/shooters/KeyboardAim.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cmath>

using engine::Input;
using engine::Key;

namespace {

constexpr float radiansPerDegree = 0.017453292f;
// World units of drag for 1 % of power.
constexpr float dragPerPercent = 4.0f / 100;
// A hair more angle and drag, so the truncated labels show the whole numbers aimed at and not one less.
constexpr float labelMargin = 0.001f;

// -1, 0 or 1 from a pair of keys, and a tap's whole step on the frame it goes down.
float axis(Key more, Key less, float stick, float perSecond, float seconds) {
    const float held = static_cast<float>(Input::getKey(more)) - static_cast<float>(Input::getKey(less));
    const float tapped =
        static_cast<float>(Input::getKeyDown(more)) - static_cast<float>(Input::getKeyDown(less));
    if (tapped != 0)
        return tapped;
    return std::clamp(held + stick, -1.0f, 1.0f) * perSecond * seconds;
}

} // namespace

engine::Vec2 KeyboardAim::dragFor(float degrees, float percent) {
    const float length = (percent + labelMargin) * dragPerPercent;
    const float radians = (degrees + labelMargin) * radiansPerDegree;
    return {std::cos(radians) * length, std::sin(radians) * length};
}

void KeyboardAim::update() {
    PlayerController* player = getComponent<PlayerController>();
    if (!player || !player->mayAim() || Input::getMouseButton(0)) {
        aiming = false;
        return;
    }
    const engine::Vec2 stick = Input::stick();
    const bool steering = Input::getKey(Key::Up) || Input::getKey(Key::Down) || Input::getKey(Key::Left) ||
                          Input::getKey(Key::Right) || stick != engine::Vec2{0};
    const bool throwing = Input::getKeyDown(Key::Submit);
    if (!aiming && !steering && !throwing)
        return;
    aiming = true;
    const float seconds = engine::Time::deltaTime();
    angle = std::clamp(angle + axis(Key::Up, Key::Down, stick.y, degreesPerSecond, seconds), 0.0f, 90.0f);
    power = std::clamp(power + axis(Key::Right, Key::Left, stick.x, percentPerSecond, seconds), 0.0f, 100.0f);
    player->aimAlong(dragFor(angle, power));
    if (throwing) {
        player->letGo();
        aiming = false;
    }
}
