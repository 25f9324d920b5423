#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Rigidbody;

// A shape in the physics world. Without a Rigidbody on its object it is static, and it follows its
// transform when game code moves it. Switching the component off takes it out of the world. A new size or
// offset takes effect at once, in the world as well, whenever it is set.
class Collider : public Component {
public:
    // Centre offset in the object's local space, world units before scale.
    Vec3 center() const { return offset; }
    void setCenter(Vec3 center);

    void onEnable() override;
    void onDisable() override;
    ~Collider() override;

    // The body this collider is part of, or null when static.
    Rigidbody* attachedRigidbody() const;

    // Engine-side handle for the physics implementation.
    void* physicsHandle = nullptr;

protected:
    // The shape in the world, if any, is made again from the new dimensions.
    void reshaped();
    Vec3 offset{0};
};

class BoxCollider : public Collider {
public:
    static constexpr std::string_view typeId = "BoxCollider";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;

    // Full edge lengths in local units, scaled by the object's scale.
    Vec3 size() const { return edges; }
    void setSize(Vec3 size);

private:
    Vec3 edges{1};
};

class SphereCollider : public Collider {
public:
    static constexpr std::string_view typeId = "SphereCollider";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;

    // Local units, scaled by the largest axis of the object's scale.
    float radius() const { return sphereRadius; }
    void setRadius(float radius);

private:
    float sphereRadius = 0.5f;
};

} // namespace engine
