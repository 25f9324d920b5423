#pragma once

#include "engine/Math.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;

struct ContactPoint {
    Vec3 point;
    // Points from the other collider toward this one.
    Vec3 normal;
};

// What onCollisionEnter receives: the other side of a contact that began in the last physics step.
// Transient: valid only during the call.
class Collision {
public:
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    std::vector<ContactPoint> contacts;
    // Velocity of this body relative to the other, world units per second.
    Vec3 relativeVelocity{0};
};

} // namespace engine
