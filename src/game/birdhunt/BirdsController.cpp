/*
 * Flies a bird across the sky and ends it, either past the edge of the flight band or by a hit.
 * The spawn position taken at the start decides the direction for the whole flight, so start must
 * run before the first move. A hit gives its effects, scores only in the bird hunt mode, and
 * leaves the object hidden for a moment before it goes.
 */
#include "game/birdhunt/BirdsController.h"

#include "engine/Fields.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/replay/Replays.h"
#include "game/match/FloatingText.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/match/PlaySfx.h"

#include <cmath>

namespace {
// Past this |x| a bird has left the view for good.
constexpr float flightBand = 12;
constexpr float deadBirdLifetime = 1;
} // namespace

void BirdsController::fields(engine::Fields& f) {
    f("birdSpeed", birdSpeed);
    f("featherFx", featherFx);
    f("hitPopup", hitPopup);
    f("hitSfx", hitSfx);
}

void BirdsController::start() {
    speedRandomness = static_cast<float>(engine::Random::range(1, 3));
    startingPosition = transform().position();
}

// Advances by one frame's time: speed 2 with a factor of 2 over 0.02 s makes 0.08 units. The side
// is read from the spawn point because the current x changes sign halfway across.
void BirdsController::move() {
    const float distance = birdSpeed * speedRandomness * engine::Time::deltaTime();
    engine::Transform& own = transform();
    if (startingPosition.x > 0) {
        own.translate(own.right() * distance);
    } else {
        own.translate(own.right() * -distance);
        // Mirrors the artwork, which the turn at the spawn left facing the other way.
        const engine::Vec3 scale = own.localScale();
        // This runs on every move, so the sign is forced with abs; a plain negation would flip the
        // bird back and forth each frame.
        own.setLocalScale({-std::abs(scale.x), scale.y, scale.z});
    }
    if (std::abs(own.position().x) > flightBand)
        engine::destroy(gameObject());
}

void BirdsController::die() {
    if (featherFx)
        engine::instantiate(*featherFx, transform().position(), engine::eulerToQuat({-90, 0, 0})).name =
            "FeatherFX";
    playSfx(gameObject(), hitSfx);
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode) {
        match::state(*this).birdsHit += 1;
        match::state(*this).gameTimer += static_cast<float>(match::state(*this).bonusTime);
        // Recorded after the count is raised, so the checkpoint holds the new total, whether or
        // not there is a popup.
        gameObject().runtime().replays().checkpoint(
            {{"birdsHit", match::state(*this).birdsHit},
             {"bird", {transform().position().x, transform().position().y}}});
        if (hitPopup)
            FloatingText::spawn(*hitPopup, "+1", transform().position() + engine::Vec3{0, 0.3f, -3}).name =
                "HitPopup";
    }
    // The bird vanishes and stops colliding at once, though its object lasts another second.
    if (auto* renderer = getComponent<engine::SpriteRenderer>())
        renderer->visible = false;
    for (auto* collider : gameObject().getComponents<engine::Collider>())
        collider->setEnabled(false);
    engine::destroy(gameObject(), deadBirdLifetime);
}
