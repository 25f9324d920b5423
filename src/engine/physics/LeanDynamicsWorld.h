#pragma once

// Private to the physics module.

#include <btBulletDynamicsCommon.h>
#include <vector>

namespace engine {

// Bullet's world as it steps, except that its walks over every collision object each step (bounds, island
// tags, kinematic state) visit only the rigid bodies: a ground of thousands of static tiles costs nothing
// per step while nothing touches it. What the walks leave behind is the same as Bullet's own, in the same
// order, as long as every object that is not a rigid body is static and asleep, as PhysicsWorld adds them.
class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                      btCollisionConfiguration* configuration);
    ~LeanDynamicsWorld() override;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // The rigid bodies in the world, in the order of Bullet's own array of collision objects.
    const std::vector<btCollisionObject*>& bodiesInOrder();

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    class Islands;
    std::vector<btCollisionObject*> bodies;
};

} // namespace engine
