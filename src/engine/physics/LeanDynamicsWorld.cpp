#include "engine/physics/LeanDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>

namespace engine {

// Island tags as Bullet's own manager gives them, walking the bodies only: a static object that is not a
// rigid body keeps the tag -1 it was made with, which is what Bullet would give it each step.
class LeanDynamicsWorld::Islands : public btSimulationIslandManager {
public:
    explicit Islands(LeanDynamicsWorld& world) : world(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* object : world.bodiesInOrder()) {
            if (!object->isStaticOrKinematicObject())
                object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* object : world.bodiesInOrder()) {
            if (!object->isStaticOrKinematicObject()) {
                object->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
                object->setCompanionId(-1);
                ++index;
            } else {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
            }
        }
    }

private:
    LeanDynamicsWorld& world;
};

LeanDynamicsWorld::LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    const bool split = m_islandManager->getSplitIslands();
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new Islands(*this);
    m_islandManager->setSplitIslands(split);
}

LeanDynamicsWorld::~LeanDynamicsWorld() {
    // The base class frees its own manager with Bullet's allocator; this one is ours.
    delete static_cast<Islands*>(m_islandManager);
    m_islandManager = nullptr;
    m_ownsIslandManager = false;
}

void LeanDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body->getCollisionShape())
        bodies.push_back(body);
}

void LeanDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->getCollisionShape())
        bodies.push_back(body);
}

void LeanDynamicsWorld::removeRigidBody(btRigidBody* body) {
    std::erase(bodies, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btCollisionObject*>& LeanDynamicsWorld::bodiesInOrder() {
    // Removing any object may move the last one into its place, so the order is checked each time; an
    // insertion sort, as there are few bodies and they are nearly always in order already.
    for (std::size_t i = 1; i < bodies.size(); ++i)
        for (std::size_t j = i;
             j > 0 && bodies[j - 1]->getWorldArrayIndex() > bodies[j]->getWorldArrayIndex(); --j)
            std::swap(bodies[j - 1], bodies[j]);
    return bodies;
}

void LeanDynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Statics are asleep, so Bullet's walk would skip them too; they refresh their bounds when moved.
    for (btCollisionObject* object : bodiesInOrder())
        if (m_forceUpdateAllAabbs || object->isActive())
            updateSingleAabb(object);
}

void LeanDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : bodies) {
        auto* body = static_cast<btRigidBody*>(object);
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

} // namespace engine
