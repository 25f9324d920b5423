#pragma once

#include <btBulletDynamicsCommon.h>
#include <filesystem>
#include <memory>
#include <vector>

// The duel's world in bare Bullet: the static boxes of a scene file (assets/scenes/Game.json) and one
// projectile of the arrow template's size and mass, thrown again whenever it comes to rest, so it is always
// in the air or landing as the duel's projectile is; with `extraBodies`, as many bodies of no shape flying
// beside it, as a plain Bullet program would step the aiming dots.
class BareDuelWorld {
public:
    static constexpr float physicsStep = 0.002f;

    // Throws std::runtime_error when the file is no scene.
    explicit BareDuelWorld(const std::filesystem::path& sceneFile, int extraBodies = 0);
    ~BareDuelWorld();
    BareDuelWorld(const BareDuelWorld&) = delete;
    BareDuelWorld& operator=(const BareDuelWorld&) = delete;

    // One step of physicsStep seconds.
    void step();

private:
    void throwAgain(btRigidBody& body);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    btSphereShape sphere{0.12f};
    btEmptyShape nothing;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};
