#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class ForceMode {
    // Acts during the next physics step only: velocity changes by force / mass * step.
    Force,
    // Changes the velocity at once by impulse / mass.
    Impulse,
};

// Makes its object a moving body, shaped by the colliders on the same object. A kinematic body does not
// move by itself: it follows its transform and pushes dynamic bodies, but keeps no velocity.
class Rigidbody : public Component {
public:
    static constexpr std::string_view typeId = "Rigidbody";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~Rigidbody() override;

    float mass() const { return bodyMass; }
    void setMass(float kilograms);
    // Linear damping per second, 0 for none.
    float drag() const { return linearDrag; }
    void setDrag(float drag);
    bool useGravity() const { return gravity; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic; }
    // Turning kinematic freezes the body where it is; turning back makes it fall again from rest.
    void setKinematic(bool kinematic);
    // Keeps physics from turning the body (game code may still set its rotation).
    bool freezeRotation() const { return noSpin; }
    void setFreezeRotation(bool freeze);

    // The game plays in the x-y plane: a planar body (the default) moves only in x and y and turns only
    // about z, whatever hits it or is set (velocities lose their other parts). Off frees the other axes.
    bool planar() const { return inPlane; }
    void setPlanar(bool planar);

    // World units per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Degrees per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // Engine-side handle for the physics implementation.
    void* physicsHandle = nullptr;

private:
    friend class PhysicsWorld;
    // Kept while the body is outside the world, and handed to it on entry.
    Vec3 restingVelocity{0};
    Vec3 restingSpin{0};
    float bodyMass = 1;
    float linearDrag = 0;
    bool gravity = true;
    bool kinematic = false;
    bool noSpin = false;
    bool inPlane = true;
};

} // namespace engine
