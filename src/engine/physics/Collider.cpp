/*
 * Keeps a collider registered with its run's physics world while it is enabled, and lists the
 * shape values that its fields expose.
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
    // Covers a collider destroyed while the world still has a handle on it; a null handle means
    // there is nothing to remove.
    if (physicsHandle)
        gameObject().runtime().physics().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = getComponent<Rigidbody>();
    // A switched-off body counts as none.
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void BoxCollider::fields(Fields& f) {
    f("center", center);
    f("size", size);
}

void SphereCollider::fields(Fields& f) {
    f("center", center);
    f("radius", radius);
}

} // namespace engine
