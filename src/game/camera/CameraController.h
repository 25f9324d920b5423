#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
}

// The orthographic match camera. In the duel it opens with a pan out to the enemy and back (a tap skips to
// its end), then starts the match; it follows the projectile in flight with a damped step every frame and
// glides to the next shooter when asked. Its height stays within 0..25 and its size within 5..6. In the bird
// hunt it stands still. In the duel the picture is lowered, as far as the projectile in flight stays in view,
// while a duelist in sight would stand in the band at the bottom that a banner and the HUD's bottom row
// cover, so a hit is seen whole above them.
class CameraController : public engine::Component {
public:
    static constexpr std::string_view typeId = "CameraController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // The orthographic size, half the view's height in world units: one per run, kept as the view zooms.
    struct Zoom {
        float cps = 6;
    };

    // Glides x and y from `from` to `to` along an eased curve, `speed` times per second (1 takes a second).
    engine::Routine goToPosition(engine::Vec3 from, engine::Vec3 to, float speed);

    // One step of a critically damped follow towards `goal`: `velocity` carries over between steps;
    // `smoothTime` and `deltaTime` in seconds.
    static float dampedStep(float current, float goal, float& velocity, float smoothTime, float deltaTime);

    bool performStartMove = true;
    // Seconds, 0 to 0.5.
    float followSpeedDelay = 0.1f;

    bool startMoveIsDoneFlag = false;
    engine::Vec3 cameraStartingPos{0, 0, -10};
    engine::Vec3 cameraCurrentPos{0, 0, -10};
    // The projectile in flight. A handle: one destroyed counts as absent at once, and one removed resolves
    // to null, whether or not this camera was switched on when it went.
    engine::Ref<engine::GameObject> targetToFollow;

    // Shakes the picture (not the camera's position, which the follow and glides own) by up to
    // `strength` world units, dying away over `shakeSeconds`; a stronger shake replaces a weaker one.
    void shake(float strength);
    float shakeSeconds = 0.35f;

    // Reference pixels of the HUD above the covered bottom edge of the view that a duelist's feet keep clear
    // of; 0 keeps none.
    float keepClearBelow = 0;
    // World units from a duelist's point down to its feet.
    float feetBelow = 1.3f;

private:
    void handleCps();
    engine::Routine runDemo();
    engine::Routine smoothFollow(engine::Vec3 p);
    bool followable() const;
    // World units the picture would have to be lowered by now to keep the duelists in sight clear.
    float clearingDrop() const;

    // The opening move runs, and a tap has asked for its end.
    bool openingUnderWay = false;
    bool skipOpening = false;
    float shakeStrength = 0;
    float shakeLeft = 0;
    float drop = 0;
    float dropVelocity = 0;
    engine::Ref<engine::Camera> view;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> enemy;
    float xVelocity = 0;
    float yVelocity = 0;
};
