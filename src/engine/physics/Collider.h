#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Rigidbody;

// A shape in the physics world. Without a Rigidbody on its object it is static, and it follows its
// transform when game code moves it. Switching the component off takes it out of the world.
class Collider : public Component {
public:
    // Centre offset in the object's local space, world units before scale.
    Vec3 center{0};

    void onEnable() override;
    void onDisable() override;
    ~Collider() override;

    // The body this collider is part of, or null when static.
    Rigidbody* attachedRigidbody() const;

    // Engine-side handle for the physics implementation.
    void* physicsHandle = nullptr;
};

class BoxCollider : public Collider {
public:
    static constexpr std::string_view typeId = "BoxCollider";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;

    // Full edge lengths in local units, scaled by the object's scale.
    Vec3 size{1};
};

class SphereCollider : public Collider {
public:
    static constexpr std::string_view typeId = "SphereCollider";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;

    // Local units, scaled by the largest axis of the object's scale.
    float radius = 0.5f;
};

} // namespace engine
