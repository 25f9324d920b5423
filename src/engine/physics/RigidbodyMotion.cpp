#include "engine/physics/BulletWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Motion of a body: read from Bullet while in the world, kept on the component while outside it.

Vec3 Rigidbody::velocity() const {
    const auto* entry = static_cast<const BodyEntry*>(physicsHandle);
    return entry ? fromBullet(entry->rigid->getLinearVelocity()) : restingVelocity;
}

void Rigidbody::setVelocity(Vec3 value) {
    if (kinematic)
        return;
    if (inPlane)
        value.z = 0;
    if (auto* entry = static_cast<BodyEntry*>(physicsHandle))
        entry->rigid->setLinearVelocity(toBullet(value));
    else
        restingVelocity = value;
}

Vec3 Rigidbody::angularVelocity() const {
    const auto* entry = static_cast<const BodyEntry*>(physicsHandle);
    return entry ? glm::degrees(fromBullet(entry->rigid->getAngularVelocity())) : restingSpin;
}

void Rigidbody::setAngularVelocity(Vec3 degreesPerSecond) {
    if (kinematic)
        return;
    if (inPlane)
        degreesPerSecond = {0, 0, degreesPerSecond.z};
    if (auto* entry = static_cast<BodyEntry*>(physicsHandle))
        entry->rigid->setAngularVelocity(toBullet(glm::radians(degreesPerSecond)));
    else
        restingSpin = degreesPerSecond;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (kinematic)
        return;
    auto* entry = static_cast<BodyEntry*>(physicsHandle);
    if (mode == ForceMode::Impulse) {
        setVelocity(velocity() + force / bodyMass);
        return;
    }
    // Bullet clears forces after every step, so a force acts for exactly one step.
    if (entry)
        entry->rigid->applyCentralForce(toBullet(force));
}

} // namespace engine
