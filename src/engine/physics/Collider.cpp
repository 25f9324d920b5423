/*
 * Keeps the physics world in step with a collider's life and dimensions: enabling adds it,
 * disabling or destruction removes it, and the setters store their value before reshaped() has the
 * world rebuild the shape from it.
 */
#include "engine/physics/Collider.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::onEnable() { gameObject().runtime().physics().addCollider(*this); }

void Collider::onDisable() { gameObject().runtime().physics().removeCollider(*this); }

Collider::~Collider() {
    // A handle still set means the world holds this collider and must let go before it dies.
    if (physicsHandle)
        gameObject().runtime().physics().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = getComponent<Rigidbody>();
    // A switched-off body counts as none, leaving the collider static.
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider::reshaped() {
    if (physicsHandle)
        gameObject().runtime().physics().reshapeCollider(*this);
}

void Collider::setCenter(Vec3 center) {
    offset = center;
    reshaped();
}

void BoxCollider::fields(Fields& f) {
    f("center", offset);
    f("size", edges);
}

void BoxCollider::setSize(Vec3 size) {
    edges = size;
    reshaped();
}

void SphereCollider::fields(Fields& f) {
    f("center", offset);
    f("radius", sphereRadius);
}

void SphereCollider::setRadius(float radius) {
    sphereRadius = radius;
    reshaped();
}

} // namespace engine
