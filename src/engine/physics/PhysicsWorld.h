#pragma once

#include "engine/Collision.h"
#include "engine/Math.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Runtime;

class Collider;
class Rigidbody;

struct Ray {
    Vec3 origin{0};
    // Need not be normalised.
    Vec3 direction{0, 0, 1};
};

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    // World units from the ray's origin.
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
};

// A contact that began in the last step, between the colliders of two objects.
struct ContactBegan {
    Collider* first = nullptr;
    Collider* second = nullptr;
    // On the surfaces, in world units; normals point from `second` toward `first`.
    std::vector<ContactPoint> points;
    // Velocity of `first` relative to `second` when the contact began.
    Vec3 relativeVelocity{0};
};

inline constexpr std::uint32_t allLayers = 0xffffffffu;

// The rigid-body world. Colliders and bodies register themselves while enabled. One step advances the
// simulation by exactly one fixed step; the runtime owns the accumulator.
class PhysicsWorld {
public:
    // The world of one run, which tells it when transforms have changed.
    explicit PhysicsWorld(const Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World units per second squared; (0, -9.81, 0) by default.
    Vec3 gravity() const;
    void setGravity(Vec3 acceleration);

    // One step of `seconds`. Before it, colliders and kinematic bodies catch up with transforms that game
    // code moved; after it, dynamic bodies write their transforms. Returns the contacts that began.
    // Transient: valid until the next step.
    const std::vector<ContactBegan>& step(float seconds);

    // The nearest collider hit by the ray within `maxDistance` on the given layers, colliders moved since
    // the last step included.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = allLayers);

    // Registration, called by the components themselves.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // A body's settings (mass, kinematic, gravity, shape) changed.
    void refreshBody(Rigidbody& body);
    // A collider's size or offset changed while it is in the world.
    void reshapeCollider(Collider& collider);
    // The transform of the static colliders in `slot`, or an ancestor, moved (told by the transform).
    void staticMoved(int slot) { movedSlots.push_back(slot); }

    struct Impl;
    Impl& impl() { return *state; }

private:
    void catchUpWithTransforms();
    const Runtime& runtime;
    std::vector<int> movedSlots;
    std::unique_ptr<Impl> state;
};

// Raycasts against the current runtime's world.
class Physics {
public:
    static std::optional<RaycastHit> raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::uint32_t layerMask = allLayers);
};

} // namespace engine
