// The duel's world stepped by bare Bullet: the static boxes of assets/scenes/Game.json and one projectile of
// the arrow template's size and mass, thrown again whenever it comes to rest, so it is always in the air or
// landing as the duel's projectile is. Prints the wall milliseconds that one simulated second of 0.002 s
// steps costs, the median of several rounds.
//
// Usage: duel_physics SCENE_JSON [SIMULATED_SECONDS]

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr float physicsStep = 0.002f;
constexpr int rounds = 5;

struct Box {
    btVector3 centre;
    btVector3 halfExtents;
};

btVector3 vectorOf(const nlohmann::json& value, btVector3 fallback) {
    if (!value.is_array() || value.size() != 3)
        return fallback;
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Every box collider of the scene in world space; the scene turns none of them.
void collectBoxes(const nlohmann::json& object, btVector3 parentAt, std::vector<Box>& boxes) {
    const btVector3 at = parentAt + vectorOf(object.value("position", nlohmann::json{}), {0, 0, 0});
    for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("type", "") == "BoxCollider")
            boxes.push_back({at + vectorOf(component.value("center", nlohmann::json{}), {0, 0, 0}),
                             vectorOf(component.value("size", nlohmann::json{}), {1, 1, 1}) / 2});
    for (const auto& child : object.value("children", nlohmann::json::array()))
        collectBoxes(child, at, boxes);
}

double millisecondsPerSimulatedSecond(const std::vector<Box>& boxes, double seconds) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    world.setGravity({0, -9.81f, 0});

    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    for (const Box& box : boxes) {
        auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(box.halfExtents));
        auto& object = statics.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(shape.get());
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(box.centre);
        object->setWorldTransform(pose);
        world.addCollisionObject(object.get());
    }

    btSphereShape sphere{0.12f};
    constexpr float mass = 0.088f;
    btVector3 inertia;
    sphere.calculateLocalInertia(mass, inertia);
    btRigidBody projectile{{mass, nullptr, &sphere, inertia}};
    projectile.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&projectile);
    const auto throwAgain = [&projectile] {
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin({1.4f, -1.7f, 0});
        projectile.setWorldTransform(pose);
        projectile.setLinearVelocity({14, 14, 0});
    };
    throwAgain();

    const auto steps = static_cast<long>(seconds / physicsStep);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < steps; ++i) {
        world.stepSimulation(physicsStep, 0, physicsStep);
        if (projectile.getLinearVelocity().length2() < 0.01f)
            throwAgain();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    world.removeRigidBody(&projectile);
    for (auto& object : statics)
        world.removeCollisionObject(object.get());
    return spent.count() / seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: duel_physics SCENE_JSON [SIMULATED_SECONDS]\n");
        return 2;
    }
    std::ifstream file{argv[1]};
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        std::fprintf(stderr, "duel_physics: %s is not a scene\n", argv[1]);
        return 2;
    }
    std::vector<Box> boxes;
    for (const auto& object : scene["objects"])
        collectBoxes(object, {0, 0, 0}, boxes);
    const double seconds = argc > 2 ? std::stod(argv[2]) : 100;
    std::vector<double> costs;
    for (int i = 0; i < rounds; ++i)
        costs.push_back(millisecondsPerSimulatedSecond(boxes, seconds));
    std::sort(costs.begin(), costs.end());
    std::printf("%.4f\n", costs[rounds / 2]);
    return 0;
}
