/*
 * Builds a bare Bullet world from a list of static descriptions and keeps one sphere flying
 * through it. The constructor ends with the first throw; each step then advances the world and
 * throws the sphere again once it has almost stopped.
 */
#include "BareDuelWorld.h"

namespace {

constexpr float arrowMass = 0.088f;

std::unique_ptr<btCollisionShape> shapeOf(const BareStatic& description) {
    if (description.round)
        return std::make_unique<btSphereShape>(description.radius);
    auto box = std::make_unique<btBoxShape>(description.halfExtents);
    // Bullet keeps the box's outer size when the margin changes, so halfExtents still include it.
    box->setMargin(description.margin);
    return box;
}

} // namespace

BareDuelWorld::BareDuelWorld(const std::vector<BareStatic>& descriptions) {
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);
    for (const BareStatic& description : descriptions) {
        auto& shape = shapes.emplace_back(shapeOf(description));
        auto& object = statics.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(shape.get());
        object->setWorldTransform(description.pose);
        object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    btVector3 inertia{1, 1, 1};
    sphere.calculateLocalInertia(arrowMass, inertia);
    projectile = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo{arrowMass, nullptr, &sphere, inertia});
    projectile->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(projectile.get());
    throwAgain();
}

// The objects are destroyed before the world, which would otherwise visit them in its own
// destructor.
BareDuelWorld::~BareDuelWorld() {
    world.removeRigidBody(projectile.get());
    for (auto& object : statics)
        world.removeCollisionObject(object.get());
}

void BareDuelWorld::throwAgain() {
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin({1.4f, -1.7f, 0});
    projectile->setWorldTransform(pose);
    projectile->setLinearVelocity({14, 14, 0});
}

void BareDuelWorld::step() {
    world.stepSimulation(physicsStep, 0, physicsStep);
    // This compares the squared speed, so the limit is 0.1 units per second.
    if (projectile->getLinearVelocity().length2() < 0.01f)
        throwAgain();
}
