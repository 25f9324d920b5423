// One busy headless frame against a tight bare Bullet world of the same shapes, and a scene load of 500
// objects.

#include "BoundReporter.h"
#include "ScratchFolder.h"
#include "engine/Clock.h"
#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

// The boxes fill four rows of 50, since boxPosition starts a new row after every 50 indices.
constexpr int staticBoxes = 200;
constexpr int flyingBodies = 25;
constexpr int tickers = 75; // with the 25 relaunchers: 100 components with an update
constexpr int waiters = 50;
constexpr double frameDelta = 1.0 / 60;
// A frame of 1/60 s spans about 8.33 of these steps, so the time left over after the whole steps
// matters. BusyWorld and BareWorld both set this value on an engine::Clock, which keeps the ratio
// of their frames meaningful.
constexpr float physicsStep = 0.002f;

// Columns are 2 apart from x = -50 to 48 and rows 1.5 apart from y = 0 to 4.5. Box 120, for
// example, is in column 20 of row 2, at (-10, 3, 0). The integer division i / 50 picks the row.
Vec3 boxPosition(int i) {
    return {static_cast<float>(i % 50) * 2.0f - 50.0f, static_cast<float>(i / 50) * 1.5f, 0};
}
// Bodies start one unit apart from x = -40 to -16, so spheres of radius 0.2 do not overlap at
// launch, and y = 8 is above the top row of boxes.
Vec3 launchPosition(int i) { return {-40.0f + static_cast<float>(i), 8.0f, 0}; }
// The remainders by 5 and 7 repeat together only after 35 indices, so all 25 bodies get different
// velocities. Body 12 gets (8, 14, 0).
Vec3 launchVelocity(int i) { return {6.0f + static_cast<float>(i % 5), 9.0f + static_cast<float>(i % 7), 0}; }

// The folder is made on the first call and kept until the program exits, so all the benchmarks
// here share one root and it is removed after main returns.
const ScratchFolder& scratch() {
    static const ScratchFolder folder{"longdraw-runtime-bench"};
    return folder;
}

// ScratchFolder creates the subfolder, so the returned path exists. The same name gives the same
// folder again, which matters because Google Benchmark may call a benchmark function several
// times.
fs::path scratchFolder(const char* name) { return scratch() / name; }

// Throws its body up again once it has fallen below the world, so it is airborne for good.
class Relauncher : public engine::Component {
public:
    static constexpr std::string_view typeId = "Relauncher";
    std::string_view typeName() const override { return typeId; }
    int index = 0;
    // The test and the relaunch mirror the loop in BareWorld::frame, so change the two together.
    // The velocity has to be set along with the position, or the body would keep its falling
    // speed. The object must have a Rigidbody, as the pointer is used unchecked.
    void update() override {
        if (transform().position().y > -5)
            return;
        transform().setPosition(launchPosition(index));
        getComponent<engine::Rigidbody>()->setVelocity(launchVelocity(index));
    }
};

// Does next to no work of its own, so what it adds to a frame is mainly the cost of calling an
// update.
class Ticker : public engine::Component {
public:
    static constexpr std::string_view typeId = "Ticker";
    std::string_view typeName() const override { return typeId; }
    float phase = 0;
    void update() override { phase += engine::Time::deltaTime(); }
};

// Starts one routine that then stays suspended, so it adds the upkeep of a waiting routine to the
// frame. The flag is read once, in start, and must be set before that runs. BusyWorld sets it for
// even indices, giving 25 waiters of each kind.
class Waiter : public engine::Component {
public:
    static constexpr std::string_view typeId = "Waiter";
    std::string_view typeName() const override { return typeId; }
    bool byCondition = false;
    void start() override { startRoutine(byCondition ? untilFar() : everyMinute()); }

private:
    // A minute is 3600 frames of 1/60 s, so nearly every frame finds this routine still waiting.
    engine::Routine everyMinute() {
        for (;;)
            co_await engine::wait(60);
    }
    // Nothing here moves a waiter, so the condition stays false and the routine never gets past
    // its wait. The lambda captures this, so the component must outlive the routine.
    engine::Routine untilFar() {
        auto farOff = engine::waitUntil([this] { return transform().position().x > 1e6f; });
        co_await farOff;
    }
};

class BusyWorld {
public:
    BusyWorld()
        : settings(scratchFolder("frame")),
          runtime(engine::Resources{scratchFolder("frame-assets")}, settings) {
        runtime.clock().setFixedDeltaTime(physicsStep);
        for (int i = 0; i < staticBoxes; ++i) {
            engine::GameObject& box = runtime.createObject("box");
            box.transform().setPosition(boxPosition(i));
            // No Rigidbody is added, which is what makes these boxes the static part of the scene.
            box.addComponent<engine::BoxCollider>();
        }
        for (int i = 0; i < flyingBodies; ++i) {
            engine::GameObject& flyer = runtime.createObject("flyer");
            flyer.transform().setPosition(launchPosition(i));
            flyer.addComponent<engine::SphereCollider>().setRadius(0.2f);
            flyer.addComponent<engine::Rigidbody>().setVelocity(launchVelocity(i));
            flyer.addComponent<Relauncher>().index = i;
        }
        for (int i = 0; i < tickers; ++i)
            runtime.createObject("ticker").addComponent<Ticker>();
        for (int i = 0; i < waiters; ++i)
            runtime.createObject("waiter").addComponent<Waiter>().byCondition = i % 2 == 0;
        // Runs the first frame during construction, so that one-time work such as the components'
        // start stays out of the timed loop.
        runtime.frame(frameDelta);
    }

    void frame() { runtime.frame(frameDelta); }

private:
    // Declared before the runtime because the runtime's constructor takes it: members are built in
    // this order and destroyed in reverse.
    engine::SettingsStore settings;
    engine::Runtime runtime;
};

// The same shapes in a bare Bullet world, stepped by the same accumulator, tight: the boxes asleep in the
// static group, as the game's world keeps its statics, so they meet only bodies and keep their bounds.
class BareWorld {
public:
    BareWorld() {
        world.setGravity({0, -9.81f, 0});
        // By default Bullet recomputes the bounds of every object on each step. With this off it
        // skips inactive ones, which is why the boxes below are also marked as sleeping; either
        // setting alone would leave all 200 being refreshed.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < staticBoxes; ++i) {
            auto& object = statics.emplace_back(std::make_unique<btCollisionObject>());
            object->setCollisionShape(&box);
            const Vec3 at = boxPosition(i);
            object->setWorldTransform(btTransform{btQuaternion::getIdentity(), {at.x, at.y, at.z}});
            object->setActivationState(ISLAND_SLEEPING);
            // Bullet computes the bounds as the object is added, so shape and transform must be
            // set first. The mask is every group but the static one, so no box is paired with
            // another box.
            world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        btVector3 inertia;
        // For a solid sphere this is 0.4 * mass * radius², here 0.016 on each axis.
        sphere.calculateLocalInertia(1, inertia);
        for (int i = 0; i < flyingBodies; ++i) {
            const Vec3 at = launchPosition(i);
            // Without a motion state the body takes its pose from m_startWorldTransform, so that
            // must be filled in before the body is built.
            btRigidBody::btRigidBodyConstructionInfo info{1, nullptr, &sphere, inertia};
            info.m_startWorldTransform = btTransform{btQuaternion::getIdentity(), {at.x, at.y, at.z}};
            auto& body = bodies.emplace_back(std::make_unique<btRigidBody>(info));
            const Vec3 v = launchVelocity(i);
            body->setLinearVelocity({v.x, v.y, v.z});
            // Keeps a body that comes to rest on a box from falling asleep and making later frames
            // cheaper.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
        }
        clock.setFixedDeltaTime(physicsStep);
    }

    // The bodies and statics are declared after the world and so are destroyed before it. Bullet's
    // world visits the objects it still holds when it is destroyed, so they must be taken out
    // first.
    ~BareWorld() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        for (auto& object : statics)
            world.removeCollisionObject(object.get());
    }

    // With maxSubSteps at 0 Bullet takes exactly one step of the given length and leaves its own
    // accumulator out, so the clock alone decides how many steps a frame has. The fall check comes
    // once per frame, after the steps.
    void frame() {
        clock.beginFrame(frameDelta);
        while (clock.takePhysicsStep())
            world.stepSimulation(physicsStep, 0, physicsStep);
        for (int i = 0; i < flyingBodies; ++i) {
            btRigidBody& body = *bodies[static_cast<std::size_t>(i)];
            if (body.getWorldTransform().getOrigin().y() > -5)
                continue;
            const Vec3 at = launchPosition(i);
            const Vec3 v = launchVelocity(i);
            body.setWorldTransform(btTransform{btQuaternion::getIdentity(), {at.x, at.y, at.z}});
            body.setLinearVelocity({v.x, v.y, v.z});
        }
    }

private:
    // The world keeps pointers to the four members above it, and the objects keep pointers to the
    // two shapes, so this order of declaration must hold.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape box{{0.5f, 0.5f, 0.5f}};
    btSphereShape sphere{0.2f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    engine::Clock clock;
};

// The world is built outside the timed loop and carries its state from one iteration to the next.
void runtimeFrame(benchmark::State& state) {
    BusyWorld world;
    for (auto _ : state)
        world.frame();
}
BENCHMARK(runtimeFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void tightBareBulletFrame(benchmark::State& state) {
    BareWorld world;
    for (auto _ : state)
        world.frame();
}
BENCHMARK(tightBareBulletFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// 500 root objects, each a kinematic body with a box collider (designer fields of both); every tenth has
// a child with a collider of its own, 550 objects in all.
void writeBigScene(const fs::path& assets) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 500; ++i) {
        // Object 30, for example, is a "rock" at (15, 0.5, 0), turned by 30 about z, and has a
        // child.
        nlohmann::json object = {{"name", "object" + std::to_string(i)},
                                 {"tag", i % 2 ? "ground" : "rock"},
                                 {"position", {i * 0.5, (i % 7) * 0.25, 0}},
                                 {"rotation", {0, 0, i % 90}},
                                 {"components",
                                  {{{"type", "BoxCollider"}, {"size", {1, 0.5, 1}}},
                                   {{"type", "Rigidbody"}, {"isKinematic", true}, {"mass", 2.0}}}}};
        if (i % 10 == 0) {
            const nlohmann::json part = {{"name", "part"},
                                         {"position", {0, 0.5, 0}},
                                         {"components", {{{"type", "SphereCollider"}, {"radius", 0.25}}}}};
            object["children"] = nlohmann::json::array({part});
        }
        objects.push_back(object);
    }
    fs::create_directories(assets / "scenes");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream{assets / "scenes" / "Big.json"} << nlohmann::json{{"objects", objects}}.dump(1);
}

// Each iteration is one loadSceneNow: it takes the previous copy down (onDisable, onDestroy, bodies out of
// the physics world), reads and parses the file, builds the objects and components, reads their fields,
// resolves references and wakes and enables everything (bodies and colliders into the physics world).
void sceneLoad500(benchmark::State& state) {
    // The scene file is written and the runtime built before timing starts. The first iteration
    // has no earlier copy to take down; later ones do.
    const fs::path assets = scratchFolder("load-assets");
    writeBigScene(assets);
    engine::SettingsStore settings{scratchFolder("load")};
    engine::Runtime runtime{engine::Resources{assets}, settings};
    for (auto _ : state)
        runtime.loadSceneNow("Big");
}
BENCHMARK(sceneLoad500)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The yardstick of the scene load: the same file read and parsed by nlohmann-json alone, and as many bare
// objects made from it, each with its name, tag, pose, children and a component per entry holding what the
// entry says.
struct BarePart {
    virtual ~BarePart() = default;
    std::string type;
    // Holds copies of the JSON values, so a part does not depend on the parsed document.
    std::map<std::string, nlohmann::json> values;
};
struct BareObject {
    std::string name;
    std::string tag;
    glm::vec3 position{0};
    glm::vec3 rotation{0};
    std::vector<std::unique_ptr<BarePart>> parts;
    std::vector<std::unique_ptr<BareObject>> children;
};

// Builds one object and, by recursion, its children. Absent keys fall back to defaults: the "part"
// children have no tag or rotation, so they get "Untagged" and zeros. A position or rotation that
// is present must have three numbers.
std::unique_ptr<BareObject> bareObject(const nlohmann::json& description) {
    auto object = std::make_unique<BareObject>();
    object->name = description.value("name", "");
    object->tag = description.value("tag", "Untagged");
    if (const auto at = description.find("position"); at != description.end())
        object->position = {(*at)[0].get<float>(), (*at)[1].get<float>(), (*at)[2].get<float>()};
    if (const auto at = description.find("rotation"); at != description.end())
        object->rotation = {(*at)[0].get<float>(), (*at)[1].get<float>(), (*at)[2].get<float>()};
    for (const nlohmann::json& entry : description.value("components", nlohmann::json::array())) {
        auto& part = object->parts.emplace_back(std::make_unique<BarePart>());
        // An entry for a BoxCollider becomes type "BoxCollider" with a single value, "size".
        for (const auto& [key, value] : entry.items())
            if (key == "type")
                part->type = value.get<std::string>();
            else
                part->values.emplace(key, value);
    }
    for (const nlohmann::json& child : description.value("children", nlohmann::json::array()))
        object->children.push_back(bareObject(child));
    return object;
}

void bareSceneLoad500(benchmark::State& state) {
    const fs::path assets = scratchFolder("bare-load-assets");
    writeBigScene(assets);
    std::vector<std::unique_ptr<BareObject>> objects;
    for (auto _ : state) {
        // Freeing the previous copy is timed on purpose of comparison, as loadSceneNow also takes
        // its previous copy down within the iteration.
        objects.clear();
        std::ifstream file{assets / "scenes" / "Big.json"};
        const nlohmann::json scene = nlohmann::json::parse(file);
        for (const nlohmann::json& description : scene["objects"])
            objects.push_back(bareObject(description));
        // Makes the result count as used, so the optimizer cannot drop the work of building it.
        benchmark::DoNotOptimize(objects.data());
    }
}
BENCHMARK(bareSceneLoad500)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

// The second and third strings must match the names registered by BENCHMARK, which are the
// function names, so rename them together. With a limit of 1.25, a bare frame of 100 µs allows the
// runtime about 125 µs.
int main(int argc, char** argv) {
    return runWithBounds(
        argc, argv,
        {
            {"frame / tight bare Bullet world (ratio)", "runtimeFrame", "tightBareBulletFrame", 1.25},
            {"scene load of 550 objects / nlohmann-json and bare objects (ratio)", "sceneLoad500",
             "bareSceneLoad500", 4},
        });
}
