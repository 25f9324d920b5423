#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of one object, local to its parent. World values are derived on request
// and kept until this transform or an ancestor changes. Positions are in world units, angles in degrees.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner; }

    Vec3 localPosition() const { return localPos; }
    void setLocalPosition(Vec3 position);
    Quat localRotation() const { return localRot; }
    void setLocalRotation(Quat rotation);
    Vec3 localEulerAngles() const { return quatToEuler(localRot); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }
    Vec3 localScale() const { return scale; }
    void setLocalScale(Vec3 localScale);

    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }
    // The world scale, as far as a scale can be told apart from rotation.
    Vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
    // Turns by Euler angles about the object's own axes.
    void rotate(Vec3 degrees) { setLocalRotation(localRot * eulerToQuat(degrees)); }

    Transform* parent() const { return parentTransform; }
    // Re-parents; with `keepWorldPose` the object stays where it is in the world. Null makes it a root.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return childTransforms; }
    // A descendant by name, or by a path of names separated by '/'; null when there is none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    // Writes the world pose without counting a change in the runtime (Runtime::transformChanges), unless
    // children moved with it: for physics writing back its own results.
    void setWorldPoseFromPhysics(Vec3 position, Quat rotation);
    // The same for a body that moved without turning.
    void setWorldPositionFromPhysics(Vec3 position);
    // The physics world's slot for the static colliders on this object, or -1. While there is one, the
    // world hears of each move of this transform or an ancestor, so it never looks at statics that stood
    // still.
    int staticSlot() const { return physicsSlot; }
    void setStaticSlot(int slot) { physicsSlot = slot; }

private:
    void setWorldPose(Vec3 position, Quat rotation);
    void changed();
    // Forgets the world values kept here and below.
    void invalidate();
    void refreshWorld() const;

    GameObject& owner;
    Vec3 localPos{0};
    Quat localRot{1, 0, 0, 0};
    Vec3 scale{1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childTransforms;
    // Set while physics writes back a pose that moves nothing else.
    bool quiet = false;
    int physicsSlot = -1;
    // World values, good while `worldKnown`; an ancestor's change clears it.
    mutable glm::mat4 world{1};
    mutable Quat worldRotation{1, 0, 0, 0};
    mutable bool worldKnown = false;
};

} // namespace engine
