/*
 * Finds the nearest collider along a ray. The ray becomes a finite segment, poses that game code
 * changed are carried into Bullet, and Bullet then tests the segment through a callback that
 * filters by layer. The closest hit is turned back into engine types.
 */
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine {

namespace {

struct LayeredClosestRay : btCollisionWorld::ClosestRayResultCallback {
    LayeredClosestRay(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), mask(mask) {}

    // Child 0 answers for a whole body, since its parts all sit on one game object. An object
    // without a collider gets layer -1 and is passed through; the range check keeps the shift
    // defined. Layer 3 tests mask bit 8.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* collider = colliderOf(object, 0);
        const int layer = collider ? collider->gameObject().layer : -1;
        return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    }

    // For a compound shape Bullet reports the child's index as the triangle index. It is copied
    // here because the shape info is only lent for the call.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    std::uint32_t mask;
    int child = 0;
};

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    const float length = glm::length(ray.direction);
    if (length <= 0 || maxDistance <= 0)
        return std::nullopt;
    // "No limit" is a long but finite ray: Bullet needs an end point.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const Vec3 end = ray.origin + ray.direction / length * reach;
    catchUpWithTransforms();
    LayeredClosestRay callback{toBullet(ray.origin), toBullet(end), layerMask};
    state->world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    if (!callback.hasHit())
        return std::nullopt;
    RaycastHit hit;
    hit.point = fromBullet(callback.m_hitPointWorld);
    hit.normal = glm::normalize(fromBullet(callback.m_hitNormalWorld));
    // The fraction runs from 0 to 1 along the segment: 0.25 of a reach of 40 is 10 units, however
    // long `direction` was.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.collider = colliderOf(callback.m_collisionObject, callback.child);
    hit.gameObject = hit.collider ? &hit.collider->gameObject() : nullptr;
    return hit;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    return Runtime::current().physics().raycast(ray, maxDistance, layerMask);
}

} // namespace engine
