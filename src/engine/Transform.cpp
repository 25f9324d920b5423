/*
 * Keeps an object's local position, rotation and scale, and derives its world matrix and rotation
 * through the parent chain on demand. World-space setters convert into the parent's space and end
 * in the local setters, which drop cached world values from here down. Refreshing a node refreshes
 * its ancestors first, so a node with known values has only known ancestors, and invalidation
 * relies on that to stop early.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::setLocalPosition(Vec3 position) {
    localPos = position;
    changed();
}

void Transform::setLocalRotation(Quat rotation) {
    // Keeps the stored quaternion at unit length, so the matrix built from it is a pure rotation.
    localRot = glm::normalize(rotation);
    changed();
}

void Transform::setLocalScale(Vec3 localScale) {
    scale = localScale;
    changed();
}

void Transform::refreshWorld() const {
    glm::mat4 local = glm::translate(glm::mat4{1}, localPos) * glm::mat4_cast(localRot);
    local = glm::scale(local, scale);
    world = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
    // Rotation is composed apart from the matrix, whose axes also carry scale.
    worldRotation = parentTransform ? parentTransform->rotation() * localRot : localRot;
    worldKnown = true;
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (!worldKnown)
        refreshWorld();
    return world;
}

Vec3 Transform::position() const {
    return parentTransform ? Vec3{parentTransform->localToWorldMatrix() * glm::vec4{localPos, 1}} : localPos;
}

Quat Transform::rotation() const {
    if (!worldKnown)
        refreshWorld();
    return worldRotation;
}

Vec3 Transform::lossyScale() const { return parentTransform ? parentTransform->lossyScale() * scale : scale; }

void Transform::setPosition(Vec3 position) {
    setLocalPosition(parentTransform
                         ? Vec3{glm::inverse(parentTransform->localToWorldMatrix()) * glm::vec4{position, 1}}
                         : position);
}

void Transform::setRotation(Quat rotation) {
    setLocalRotation(parentTransform ? glm::inverse(parentTransform->rotation()) * rotation : rotation);
}

void Transform::setWorldPose(Vec3 position, Quat rotation) {
    setPosition(position);
    setRotation(rotation);
}

void Transform::setWorldPoseFromPhysics(Vec3 position, Quat rotation) {
    // Children move with it, and static colliders among them must follow.
    quiet = childTransforms.empty();
    setWorldPose(position, rotation);
    quiet = false;
}

void Transform::setWorldPositionFromPhysics(Vec3 position) {
    quiet = childTransforms.empty();
    setPosition(position);
    quiet = false;
}

void Transform::changed() {
    // The cache is dropped even for a quiet write; only the count is skipped.
    invalidate();
    if (!quiet)
        owner.runtime().countTransformChange();
}

void Transform::invalidate() {
    // Known values below an unknown one are never kept, so the walk may stop there.
    if (!worldKnown)
        return;
    worldKnown = false;
    // A static's world pose is known from the moment physics places it, so this is its first move since.
    if (physicsSlot >= 0)
        owner.runtime().physics().staticMoved(physicsSlot);
    for (Transform* child : childTransforms)
        child->invalidate();
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    // isChildOf() leaves out the object itself, so that case is tested apart; together they keep
    // the tree free of cycles.
    if (newParent == parentTransform || newParent == this || (newParent && newParent->isChildOf(*this)))
        return;
    const bool wasActive = owner.activeInHierarchy();
    // Taken before the links change, since all three are derived through the old parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    if (parentTransform)
        std::erase(parentTransform->childTransforms, this);
    parentTransform = newParent;
    if (newParent)
        newParent->childTransforms.push_back(this);
    // Marked known so that invalidate() does not return early: the static slot is told and the
    // children are walked.
    worldKnown = true;
    invalidate();
    owner.reparented(wasActive);
    if (keepWorldPose) {
        setWorldPose(worldPosition, worldRotation);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1};
        // An axis the parent has flattened cannot be divided out, so 1 stands in and the local
        // scale takes the world value. Otherwise a world scale of 6 under a parent scale of 2
        // becomes a local 3.
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(parentScale[axis]) < 1e-6f)
                parentScale[axis] = 1;
        setLocalScale(worldScale / parentScale);
    }
    changed();
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* child : childTransforms) {
        if (child->gameObject().name != first)
            continue;
        if (slash == std::string_view::npos)
            return child;
        // For "a/b", a child named a is searched for b; when that fails the loop goes on, so a
        // later sibling also named a may still match.
        if (Transform* found = child->find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = parentTransform; t; t = t->parentTransform)
        if (t == &ancestor)
            return true;
    return false;
}

} // namespace engine
