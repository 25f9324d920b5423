/*
 * Keeps a body's settings and registers it with the physics world while enabled. A changed setting
 * is stored first, then a registered body is rebuilt from the stored values, keeping its motion
 * unless it is kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::fields(Fields& f) {
    f("mass", bodyMass);
    f("drag", linearDrag);
    f("useGravity", gravity);
    f("isKinematic", kinematic);
    f("freezeRotation", noSpin);
    f("planar", inPlane);
}

void Rigidbody::onEnable() { gameObject().runtime().physics().addBody(*this); }

void Rigidbody::onDisable() { gameObject().runtime().physics().removeBody(*this); }

Rigidbody::~Rigidbody() {
    // The world clears the handle on removal, so a body already disabled is not removed twice.
    if (physicsHandle)
        gameObject().runtime().physics().removeBody(*this);
}

namespace {
void refresh(Rigidbody& body) {
    if (body.physicsHandle)
        body.gameObject().runtime().physics().refreshBody(body);
}
} // namespace

void Rigidbody::setMass(float kilograms) {
    // Bullet treats zero mass as immovable, so a dynamic body needs a positive one.
    bodyMass = kilograms > 0 ? kilograms : 1e-3f;
    refresh(*this);
}

void Rigidbody::setDrag(float value) {
    linearDrag = value < 0 ? 0 : value;
    refresh(*this);
}

void Rigidbody::setUseGravity(bool use) {
    gravity = use;
    refresh(*this);
}

void Rigidbody::setKinematic(bool value) {
    if (kinematic == value)
        return;
    kinematic = value;
    // `removeBody` leaves these untouched for a kinematic body, so old motion would otherwise
    // return later.
    if (kinematic) {
        restingVelocity = Vec3{0};
        restingSpin = Vec3{0};
    }
    refresh(*this);
}

void Rigidbody::setPlanar(bool planar) {
    inPlane = planar;
    refresh(*this);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    noSpin = freeze;
    refresh(*this);
}

} // namespace engine
