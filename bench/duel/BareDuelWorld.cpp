/*
 * Turns the box colliders of a scene file into static Bullet objects and keeps a projectile, plus
 * any extra shapeless bodies, moving among them. The constructor parses the file, flattens the
 * object tree into world-space boxes and throws every body once. After that each step advances the
 * world once and throws again whatever has landed or fallen away.
 */
#include "BareDuelWorld.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

constexpr float arrowMass = 0.088f;

// Anything but an array of three, a missing key's null included, gives the fallback.
btVector3 vectorOf(const nlohmann::json& value, btVector3 fallback) {
    if (!value.is_array() || value.size() != 3)
        return fallback;
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

struct Box {
    btVector3 centre;
    btVector3 halfExtents;
};

// Every box collider of the object and its children in world space; the scene turns none of them.
void collectBoxes(const nlohmann::json& object, btVector3 parentAt, std::vector<Box>& boxes) {
    // Offsets add up down the tree: a parent at y = 2, a child at 0.5 and a collider centre of 0.1
    // put the box at y = 2.6. Sizes are halved because Bullet takes half extents.
    const btVector3 at = parentAt + vectorOf(object.value("position", nlohmann::json{}), {0, 0, 0});
    for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("type", "") == "BoxCollider")
            boxes.push_back({at + vectorOf(component.value("center", nlohmann::json{}), {0, 0, 0}),
                             vectorOf(component.value("size", nlohmann::json{}), {1, 1, 1}) / 2});
    for (const auto& child : object.value("children", nlohmann::json::array()))
        collectBoxes(child, at, boxes);
}

} // namespace

BareDuelWorld::BareDuelWorld(const std::filesystem::path& sceneFile, int extraBodies) {
    std::ifstream file{sceneFile};
    // With exceptions off, bad JSON comes back as a discarded value; a file that cannot be opened
    // ends the same way, so one check covers both.
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects"))
        throw std::runtime_error(sceneFile.string() + " is not a scene");
    std::vector<Box> boxes;
    for (const auto& object : scene["objects"])
        collectBoxes(object, {0, 0, 0}, boxes);

    world.setGravity({0, -9.81f, 0});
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
    // Runs to extraBodies inclusive: body 0 is the projectile with the sphere, the rest have the
    // empty shape.
    for (int i = 0; i <= extraBodies; ++i) {
        btCollisionShape* shape = i == 0 ? static_cast<btCollisionShape*>(&sphere) : &nothing;
        btVector3 inertia{1, 1, 1};
        shape->calculateLocalInertia(arrowMass, inertia);
        auto& body = bodies.emplace_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo{arrowMass, nullptr, shape, inertia}));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        throwAgain(*body);
    }
}

BareDuelWorld::~BareDuelWorld() {
    // The bodies and objects are destroyed before the world, so it must let go of them first.
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    for (auto& object : statics)
        world.removeCollisionObject(object.get());
}

void BareDuelWorld::throwAgain(btRigidBody& body) {
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin({1.4f, -1.7f, 0});
    body.setWorldTransform(pose);
    body.setLinearVelocity({14, 14, 0});
}

// Rest is judged on squared speed, so 0.01 means slower than 0.1 units a second. A shapeless body
// never lands, hence the test on height for the others.
void BareDuelWorld::step() {
    world.stepSimulation(physicsStep, 0, physicsStep);
    // The projectile when it comes to rest; a body of no shape when it has fallen far below the ground.
    if (bodies.front()->getLinearVelocity().length2() < 0.01f)
        throwAgain(*bodies.front());
    for (std::size_t i = 1; i < bodies.size(); ++i)
        if (bodies[i]->getWorldTransform().getOrigin().y() < -50)
            throwAgain(*bodies[i]);
}
