#pragma once

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

// A static of the game's world as Bullet holds it: a box (half extents with its margin) or a sphere, placed.
struct BareStatic {
    bool round = false;
    btVector3 halfExtents{0, 0, 0};
    btScalar radius = 0;
    btScalar margin = 0;
    btTransform pose = btTransform::getIdentity();
};

// The duel's world in bare Bullet, tight: only what the game's own world holds and steps. The game's
// statics, asleep in Bullet's static group, where they meet only bodies and are left out of the per-step
// refresh of bounds; and one projectile of the arrow template's size and mass, thrown again whenever it
// comes to rest, so it is always in the air or landing as the duel's projectile is. The aiming dots touch
// nothing, so the game keeps them out of Bullet, and so does this.
class BareDuelWorld {
public:
    static constexpr float physicsStep = 0.002f;

    explicit BareDuelWorld(const std::vector<BareStatic>& statics);
    ~BareDuelWorld();
    BareDuelWorld(const BareDuelWorld&) = delete;
    BareDuelWorld& operator=(const BareDuelWorld&) = delete;

    // One step of physicsStep seconds.
    void step();

private:
    void throwAgain();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    btSphereShape sphere{0.12f};
    std::unique_ptr<btRigidBody> projectile;
};
