#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

// Moves its object at a steady velocity every frame, as a bird of the hunt flies.
class Glider : public engine::Component {
public:
    static constexpr std::string_view typeId = "Glider";
    std::string_view typeName() const override { return typeId; }
    // It moves the transform and not a body, so the physics world has to notice the new pose by
    // itself. Scaling by the frame time makes velocity a speed per second.
    void update() override { transform().translate(velocity * engine::Time::deltaTime()); }
    Vec3 velocity{0};
};

// How a collider is shaped the moment after it is added, and shaped back to its defaults later.
enum class Reshape { widenBox, narrowBox, shrinkSphere, growSphere, offsetBox, widenBodyBox };

// Adds a collider to its object in its first update and sizes it at once, in that same frame.
class Shaper : public engine::Component {
public:
    static constexpr std::string_view typeId = "Shaper";
    std::string_view typeName() const override { return typeId; }
    Reshape how = Reshape::widenBox;

    void update() override {
        if (done)
            return;
        done = true;
        GameObject& object = gameObject();
        switch (how) {
        case Reshape::widenBox:
            object.addComponent<engine::BoxCollider>().setSize({4, 1, 1});
            break;
        case Reshape::narrowBox:
            object.addComponent<engine::BoxCollider>().setSize({0.2f, 1, 1});
            break;
        case Reshape::shrinkSphere:
            object.addComponent<engine::SphereCollider>().setRadius(0.1f);
            break;
        case Reshape::growSphere:
            object.addComponent<engine::SphereCollider>().setRadius(2);
            break;
        case Reshape::offsetBox:
            object.addComponent<engine::BoxCollider>().setCenter({3, 0, 0});
            break;
        case Reshape::widenBodyBox: {
            auto& box = object.addComponent<engine::BoxCollider>();
            object.addComponent<engine::Rigidbody>().setKinematic(true);
            box.setSize({4, 1, 1});
            break;
        }
        }
    }

    void shapeBack() {
        if (auto* box = getComponent<engine::BoxCollider>()) {
            box->setSize({1, 1, 1});
            box->setCenter({0, 0, 0});
        }
        if (auto* sphere = getComponent<engine::SphereCollider>())
            sphere->setRadius(0.5f);
    }

private:
    bool done = false;
};

// Compares whole lines, so the text must match exactly, as in "shot:hit bird".
long hits(const std::string& line) { return std::count(journal().begin(), journal().end(), line); }

} // namespace

class Physics : public RuntimeTest {
protected:
    // The journal is shared between tests, and lines left by an earlier one would be counted here.
    Physics() { journal().clear(); }

    GameObject& box(const std::string& name, Vec3 position, Vec3 size) {
        GameObject& object = runtime.createObject(name);
        object.transform().setPosition(position);
        object.addComponent<engine::BoxCollider>().setSize(size);
        return object;
    }

    engine::Rigidbody& ball(const std::string& name, Vec3 position, bool gravity = true) {
        GameObject& object = runtime.createObject(name);
        object.transform().setPosition(position);
        object.addComponent<engine::SphereCollider>().setRadius(0.25f);
        object.addComponent<Probe>();
        engine::Rigidbody& body = object.addComponent<engine::Rigidbody>();
        body.setMass(2);
        body.setUseGravity(gravity);
        return body;
    }
};

TEST_F(Physics, AnImpulseChangesVelocityAtOnceAndAForceActsForOneStep) {
    engine::Rigidbody& body = ball("ball", {0, 10, 0}, false);
    body.addForce({4, 0, 0}, engine::ForceMode::Impulse);
    // No frame has run yet: 4 / 2 = 2 must show at once.
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5) << "impulse / mass";

    body.setVelocity({0, 0, 0});
    body.addForce({0, 100, 0});
    // A frame holds about eight steps of 0.002 s. A force that stayed on for all of them would
    // give about 0.8 instead of 0.1.
    run(1);
    // 100 N on 2 kg for one step of 0.002 s, whatever the number of steps in the frame.
    EXPECT_NEAR(body.velocity().y, 0.1f, 1e-4);
    // The speed is kept but must not grow, which shows that the force was dropped after its step.
    run(3);
    EXPECT_NEAR(body.velocity().y, 0.1f, 1e-4);
}

TEST_F(Physics, GravityMovesTheTransformAndAKinematicBodyFreezesWhereItIs) {
    engine::Rigidbody& body = ball("ball", {0, 10, 0});
    // Thirty frames are half a second: the fall is about 9.81 * 0.5 * 0.5 / 2 = 1.2, down to
    // roughly 8.8.
    run(30);
    const Vec3 falling = body.transform().position();
    EXPECT_LT(falling.y, 9.0f);
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.05f);
    body.setKinematic(true);
    run(30);
    // The comparison is exact because a kinematic body must not drift at all, and its falling
    // speed has to be gone as well.
    EXPECT_EQ(body.transform().position(), falling);
    EXPECT_EQ(body.velocity(), Vec3{0});
}

TEST_F(Physics, AContactBeginsOnceWithItsPointAndAgainAfterParting) {
    box("ground", {0, 0, 0}, {10, 1, 10});
    // Dropped from a hand's breadth, so it settles without a bounce.
    ball("ball", {0, 0.85f, 0});
    run(120);
    // This local hides the helper hits() for the rest of the test, which is why the last count
    // spells out std::count.
    const auto hits = std::count(journal().begin(), journal().end(), "ball:hit ground");
    EXPECT_EQ(hits, 1) << "resting on the ground is one contact, not one per step";
    const Probe& probe = *runtime.find("ball")->getComponent<Probe>();
    // Each entry of contacts is itself a list of points. Both levels are checked first, since
    // front() on an empty container is undefined.
    ASSERT_FALSE(probe.contacts.empty());
    ASSERT_FALSE(probe.contacts.front().empty());
    const engine::ContactPoint& point = probe.contacts.front().front();
    EXPECT_NEAR(point.point.y, 0.5f, 0.05f) << "on the top face of the ground";
    EXPECT_GT(point.normal.y, 0.9f) << "pointing from the ground toward the ball";

    // Setting the transform lifts the resting ball off the ground, which ends the first contact;
    // the drop of 0.1 then begins the second.
    runtime.find("ball")->transform().setPosition({0, 0.85f, 0});
    run(60);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "ball:hit ground"), 2);
}

TEST_F(Physics, ASwitchedOffColliderTakesNoContact) {
    box("ground", {0, 0, 0}, {10, 1, 10}).getComponent<engine::BoxCollider>()->setEnabled(false);
    engine::Rigidbody& body = ball("ball", {0, 1.5f, 0});
    run(60);
    // A second of free fall from 1.5 covers about 4.9, so the ball is well below the ground's
    // place by now.
    EXPECT_LT(body.transform().position().y, 0.0f) << "fell through";
    EXPECT_TRUE(journal().empty() || std::count(journal().begin(), journal().end(), "ball:hit ground") == 0);
}

TEST_F(Physics, RaycastFindsTheNearestHitWithinItsLengthAndLayers) {
    box("near", {0, 0, 5}, {1, 1, 1});
    // The layer is set after the collider was added and must still count in the queries below.
    box("far", {0, 0, 9}, {1, 1, 1}).layer = 3;
    const engine::Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto& physics = runtime.physics();

    const auto nearest = physics.raycast(ray);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->gameObject->name, "near");
    // The near face lies at z = 5 - 0.5 = 4.5, which is 14.5 from the origin of the ray at -10.
    // The lengths 14.0 and 14.6 below fall just short of it and just past it.
    EXPECT_NEAR(nearest->distance, 14.5f, 1e-3);
    EXPECT_NEAR(nearest->normal.z, -1.0f, 1e-4);

    EXPECT_FALSE(physics.raycast(ray, 14.0f)) << "too short to reach";
    EXPECT_TRUE(physics.raycast(ray, 14.6f));
    // The mask has one bit for each layer, so bit 3 alone lets the ray pass through the nearer
    // box.
    const auto onLayer3 = physics.raycast(ray, std::numeric_limits<float>::infinity(), 1u << 3);
    ASSERT_TRUE(onLayer3);
    EXPECT_EQ(onLayer3->gameObject->name, "far");
}

TEST_F(Physics, StaticCollidersFollowTheirTransform) {
    GameObject& target = box("target", {0, 0, 0}, {1, 1, 1});
    const engine::Ray down{{4, 10, 0}, {0, -1, 0}};
    EXPECT_FALSE(runtime.physics().raycast(down));
    target.transform().setPosition({4, 0, 0});
    // No frame runs between the move and this ray, so the query itself has to take in the changed
    // transform.
    const auto hit = runtime.physics().raycast(down);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3);
}

TEST_F(Physics, AStaticColliderFollowsAParentThatPhysicsMoves) {
    engine::Rigidbody& body = ball("carrier", {0, 10, 0});
    GameObject& hitZone = box("hitZone", {3, 10, 0}, {1, 1, 1});
    // Parenting keeps the world pose, so the zone stays 3 to the side of the carrier and level
    // with it. From then on its own local pose is untouched, and it moves only because its parent
    // falls.
    hitZone.transform().setParent(&body.transform());
    // Nothing but physics moves anything from here on.
    run(30);
    const float fallen = body.transform().position().y;
    ASSERT_LT(fallen, 9.0f);
    const auto hit = runtime.physics().raycast({{3, 20, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &hitZone);
    // The zone's centre is as high as the carrier, and its top face is half its height of 1 above
    // that.
    EXPECT_NEAR(hit->point.y, fallen + 0.5f, 0.05f);
}

TEST_F(Physics, ABodyStaysInThePlaneUnlessFreed) {
    for (const bool planar : {true, false}) {
        SCOPED_TRACE(planar ? "planar" : "freed");
        GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1});
        // Dropped onto the crate's front edge, slightly off in depth: it rolls off sideways and forward.
        engine::Rigidbody& body = ball("ball", {0.45f, 1.0f, 0.2f});
        body.setPlanar(planar);
        // Spin is given about all three axes, so the planar case has to discard the x and y parts
        // while the freed case keeps them.
        body.setAngularVelocity({200, 300, 400});
        run(90);
        const Vec3 where = body.transform().position();
        const Vec3 spin = body.angularVelocity();
        if (planar) {
            EXPECT_NEAR(where.z, 0.2f, 1e-4) << "no motion in depth";
            EXPECT_NEAR(spin.x, 0.0f, 1e-3);
            EXPECT_NEAR(spin.y, 0.0f, 1e-3);
            // A turn about z leaves this axis as it is; a tilt about x or y would bring its z part
            // below 1.
            const Vec3 axis = body.transform().rotation() * Vec3{0, 0, 1};
            EXPECT_NEAR(axis.z, 1.0f, 1e-4) << "turned only about z";
        } else {
            EXPECT_GT(std::abs(spin.x) + std::abs(spin.y), 1.0f) << "free to tumble";
        }
        // Both passes share one runtime. The old crate and ball must be gone before the next pair
        // is built in the same place, and removal needs a frame to take effect.
        runtime.destroy(crate);
        runtime.destroy(body.gameObject());
        run(1);
    }
}

// A body of no colliders (an aiming dot) touches nothing and is moved outside Bullet's world; in open air
// it must fly and turn as the same body with a collider does, whether it spins or not.
TEST_F(Physics, ABodyOfNoCollidersFliesAsOneWithAColliderInOpenAir) {
    for (const Vec3 spin : {Vec3{0}, Vec3{0, 0, 90}}) {
        SCOPED_TRACE(spin.z);
        engine::Rigidbody& shaped = ball("shaped", {0, 10, 0});
        GameObject& bare = runtime.createObject("bare");
        bare.transform().setPosition({0, 10, 0});
        engine::Rigidbody& unshaped = bare.addComponent<engine::Rigidbody>();
        unshaped.setMass(2);
        for (engine::Rigidbody* body : {&shaped, &unshaped}) {
            body->setDrag(0.5f);
            body->setVelocity({3, 4, 0});
            body->setAngularVelocity(spin);
        }
        run(60);
        const Vec3 flown = shaped.transform().position();
        EXPECT_GT(glm::length(flown - Vec3{0, 10, 0}), 1.0f);
        EXPECT_LT(glm::length(unshaped.transform().position() - flown), 1e-4f);
        EXPECT_LT(glm::length(unshaped.velocity() - shaped.velocity()), 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(unshaped.transform().rotation(), shaped.transform().rotation())), 1.0f,
                    1e-5f);
        runtime.destroy(shaped.gameObject());
        runtime.destroy(bare);
        run(1);
    }
}

TEST_F(Physics, ALayerOutsideTheMaskRangeIsOnNoLayer) {
    box("odd", {0, 0, 5}, {1, 1, 1}).layer = 40;
    const engine::Ray ray{{0, 0, -10}, {0, 0, 1}};
    // A mask has 32 bits, and shifting by 40 is undefined; on common hardware it wraps to 40 - 32
    // = 8. Asking for layer 8 shows that no such wrap takes place, and the default mask below must
    // miss the box too.
    EXPECT_FALSE(runtime.physics().raycast(ray, 100, 1u << 8));
    EXPECT_FALSE(runtime.physics().raycast(ray));
}

TEST_F(Physics, AColliderSizedRightAfterItIsAddedIsMetWhereItsSizeSays) {
    // Rays and dropped balls (radius 0.25) at two places along x; a collider of the default size (a unit box
    // or a sphere of 0.5) at the origin would meet them as `byDefault` says.
    struct Case {
        const char* name;
        Reshape how;
        float meets;
        float misses;
        bool byDefault[2];
    };
    const Case cases[] = {
        {"box widened to 4", Reshape::widenBox, 1.5f, 2.4f, {false, false}},
        {"box narrowed to 0.2", Reshape::narrowBox, 0, 0.4f, {true, true}},
        {"sphere shrunk to 0.1", Reshape::shrinkSphere, 0, 0.45f, {true, true}},
        {"sphere grown to 2", Reshape::growSphere, 1.5f, 2.4f, {false, false}},
        {"box moved 3 off its centre", Reshape::offsetBox, 3, 0, {false, true}},
        {"box of a body widened to 4", Reshape::widenBodyBox, 1.5f, 2.4f, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        GameObject& target = runtime.createObject("target");
        Shaper& shaper = target.addComponent<Shaper>();
        shaper.how = c.how;
        run(1);
        const auto meetsRay = [&](float x) {
            const auto hit = runtime.physics().raycast({{x, 10, 0}, {0, -1, 0}});
            return hit && hit->gameObject == &target;
        };
        EXPECT_TRUE(meetsRay(c.meets));
        EXPECT_FALSE(meetsRay(c.misses));

        // One after the other, since the two places are closer than two balls are wide.
        runtime.destroy(ball("onIt", {c.meets, 3, 0}).gameObject(), 1);
        run(61);
        EXPECT_GE(hits("onIt:hit target"), 1);
        ball("besideIt", {c.misses, 3, 0});
        run(60);
        EXPECT_EQ(hits("besideIt:hit target"), 0);
        EXPECT_LT(runtime.find("besideIt")->transform().position().y, -1.0f) << "fell past it";

        // Shaped back later, it is met as one of the default size.
        shaper.shapeBack();
        EXPECT_EQ(meetsRay(c.meets), c.byDefault[0]);
        EXPECT_EQ(meetsRay(c.misses), c.byDefault[1]);

        for (const char* name : {"target", "besideIt"})
            runtime.destroy(*runtime.find(name));
        run(1);
    }
}

TEST_F(Physics, ABirdFlyingFrameAfterFrameMeetsShotsAndRaysWhereItIs) {
    GameObject& bird = runtime.createObject("bird");
    bird.transform().setPosition({-10, 5, 0});
    bird.addComponent<engine::SphereCollider>();
    bird.addComponent<Probe>();
    Glider& flight = bird.addComponent<Glider>();
    flight.velocity = {3, 0, 0};
    // Long enough for the world to treat it as something that keeps moving.
    run(60);
    const Vec3 at = bird.transform().position();
    ASSERT_NEAR(at.x, -7, 0.1f);
    auto& physics = runtime.physics();
    const auto seen = physics.raycast({{at.x, 20, 0}, {0, -1, 0}});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->gameObject, &bird);
    EXPECT_NEAR(seen->point.y, 5.5f, 0.01f);
    EXPECT_FALSE(physics.raycast({{-10, 20, 0}, {0, -1, 0}})) << "nothing left where it started";

    // A shot from below, aimed a little ahead of it.
    ball("shot", {at.x + 0.3f, 2, 0}, false).setVelocity({0, 20, 0});
    run(20);
    EXPECT_EQ(hits("shot:hit bird"), 1);
    EXPECT_EQ(hits("bird:hit shot"), 1) << "the bird hears of it too";
    runtime.destroy(*runtime.find("shot"));

    // Grown in flight, it is met as far out as its new radius reaches, and only there.
    auto& sphere = *bird.getComponent<engine::SphereCollider>();
    sphere.setRadius(1.5f);
    run(1);
    const Vec3 grown = bird.transform().position();
    EXPECT_TRUE(physics.raycast({{grown.x + 1.3f, 20, 0}, {0, -1, 0}}));
    EXPECT_FALSE(physics.raycast({{grown.x + 1.7f, 20, 0}, {0, -1, 0}}));
    sphere.setRadius(0.5f);
    EXPECT_FALSE(physics.raycast({{grown.x + 1.3f, 20, 0}, {0, -1, 0}}));

    // Once it stops and stays still, it is met as any static is.
    flight.velocity = {0, 0, 0};
    run(30);
    const Vec3 still = bird.transform().position();
    ball("second", {still.x, 8, 0}, false).setVelocity({0, -20, 0});
    run(20);
    EXPECT_EQ(hits("second:hit bird"), 1);

    // Flying again, and then gone: rays pass where it was.
    flight.velocity = {-3, 0, 0};
    run(30);
    const Vec3 last = bird.transform().position();
    ASSERT_TRUE(physics.raycast({{last.x, 20, 0}, {0, -1, 0}}));
    runtime.destroy(bird);
    run(1);
    EXPECT_FALSE(physics.raycast({{last.x, 20, 0}, {0, -1, 0}}));
}

TEST_F(Physics, EveryBirdOfAFlockIsMetWhereItIsWhileOthersFlyOrStandStill) {
    // Each bird on a plane of its own, so a ray down through one meets that one alone; speeds and ways
    // differ, so the birds drift apart and keep leaving the room the world keeps around them.
    std::vector<GameObject*> flock;
    for (int i = 0; i < 80; ++i) {
        GameObject& bird = runtime.createObject("bird" + std::to_string(i));
        bird.transform().setPosition({static_cast<float>(i % 10) - 5, 5, static_cast<float>(i) * 2});
        bird.addComponent<engine::SphereCollider>();
        bird.addComponent<Probe>();
        bird.addComponent<Glider>().velocity = {(i % 2 ? 1.0f : -1.0f) * (1 + static_cast<float>(i % 7)), 0,
                                                0};
        flock.push_back(&bird);
    }
    auto& physics = runtime.physics();
    const auto meetsEach = [&] {
        for (GameObject* bird : flock) {
            const Vec3 at = bird->transform().position();
            const auto seen = physics.raycast({{at.x, 20, at.z}, {0, -1, 0}});
            ASSERT_TRUE(seen) << bird->name;
            EXPECT_EQ(seen->gameObject, bird);
            EXPECT_FALSE(physics.raycast({{at.x + 0.7f, 20, at.z}, {0, -1, 0}})) << "beside " << bird->name;
        }
    };
    run(240);
    meetsEach();

    // Half of them stop and stay still while the others fly on.
    for (std::size_t i = 0; i < flock.size(); i += 2)
        flock[i]->getComponent<Glider>()->velocity = {0, 0, 0};
    run(60);
    meetsEach();

    // A shot up at one still bird and one flying one meets each.
    for (GameObject* target : {flock[10], flock[11]}) {
        const Vec3 at = target->transform().position();
        const Vec3 ahead = target->getComponent<Glider>()->velocity * 0.1f;
        ball("shot", {at.x + ahead.x, 2, at.z}, false).setVelocity({0, 30, 0});
        run(12);
        EXPECT_EQ(hits("shot:hit " + target->name), 1);
        runtime.destroy(*runtime.find("shot"));
        run(1);
        journal().clear();
    }
}

TEST_F(Physics, AmongManyStillTilesOneMovedOrSwitchedOffIsMetWhereItIs) {
    GameObject& ground = runtime.createObject("ground");
    std::vector<GameObject*> tiles;
    // The tiles stand edge to edge from x = 0 to 299. Their parent is at the origin and carries no
    // collider of its own.
    for (int i = 0; i < 300; ++i) {
        GameObject& tile = box("tile" + std::to_string(i), {static_cast<float>(i), 0, 0}, {1, 1, 1});
        tile.transform().setParent(&ground.transform());
        tiles.push_back(&tile);
    }
    // Lets the tiles lie still for some frames, so that the changes below happen to a settled
    // world.
    run(10);

    // One tile lifted: a ball let go just over its new place lands on that tile.
    tiles[100]->transform().setPosition({100, 3, 0});
    // The lifted tile has its top at 3.5, so the ball starts 0.1 above its resting height of 3.75.
    engine::Rigidbody& first = ball("first", {100, 3.85f, 0});
    run(60);
    EXPECT_EQ(hits("first:hit tile100"), 1);
    EXPECT_NEAR(first.transform().position().y, 3.75f, 0.02f) << "resting on the lifted tile";

    // One switched off: a ball falls through the gap it leaves.
    tiles[200]->getComponent<engine::BoxCollider>()->setEnabled(false);
    engine::Rigidbody& second = ball("second", {200, 1.5f, 0});
    run(60);
    EXPECT_LT(second.transform().position().y, -1.0f);
    // Any contact counts here, also with the neighbours: the gap runs from 199.5 to 200.5, and the
    // ball takes up only 0.5 of it.
    EXPECT_EQ(std::count_if(journal().begin(), journal().end(),
                            [](const std::string& line) { return line.starts_with("second:hit"); }),
              0);

    // The whole ground moved by its parent: rays meet each tile at its new place.
    ground.transform().setPosition({0, -10, 0});
    // Again no frame runs in between. The tiles' own local poses did not change, yet the top of
    // tile 50 must now be found at -10 + 0.5 = -9.5.
    const auto hit = runtime.physics().raycast({{50, 20, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, tiles[50]);
    EXPECT_NEAR(hit->point.y, -9.5f, 1e-3);
}

TEST_F(Physics, ABallStackedOnAnotherRestsOnItAfterObjectsMadeBeforeThemWentAway) {
    std::vector<GameObject*> early;
    for (int i = 0; i < 20; ++i)
        early.push_back(
            &box("early" + std::to_string(i), {50.0f + static_cast<float>(i) * 2, 0, 0}, {1, 1, 1}));
    // The early boxes stand from x = 50 to 88, well away from this ground, so they cannot touch
    // the balls.
    box("ground", {0, 0, 0}, {10, 1, 10});
    engine::Rigidbody& lower = ball("lower", {0, 0.8f, 0});
    engine::Rigidbody& upper = ball("upper", {0, 1.35f, 0});
    // Removing what came first shuffles the world's own order of the bodies.
    for (GameObject* object : early)
        runtime.destroy(*object);
    run(120);
    // The lower ball rests at 0.5 + 0.25 = 0.75, and the upper one a full diameter higher at 1.25.
    // Both begin with gaps of about 0.05 and settle gently.
    EXPECT_NEAR(lower.transform().position().y, 0.75f, 0.02f);
    EXPECT_NEAR(upper.transform().position().y, 1.25f, 0.02f) << "on the lower ball, not through it";
    EXPECT_EQ(hits("upper:hit lower"), 1);
}

namespace {

// Components made ahead and handed out with their addresses rising or falling: one scene built on two
// layouts of the heap, as a seeded duel is built after different runs before it in the same process.
template <class T> std::vector<std::unique_ptr<T>> madeAhead(int count, bool rising) {
    std::vector<std::unique_ptr<T>> made;
    for (int i = 0; i < count; ++i)
        made.push_back(std::make_unique<T>());
    // std::less orders pointers from separate allocations consistently, which the plain < operator
    // does not promise. Sorting moves only the owning pointers; the components keep their
    // addresses.
    std::ranges::sort(made, [rising](const auto& a, const auto& b) {
        return rising ? std::less<>{}(a.get(), b.get()) : std::less<>{}(b.get(), a.get());
    });
    return made;
}

// A figure of four hit zones that steps aside while six balls rain onto it and onto each other, and grow
// halfway: every hit and every pose, frame by frame.
std::vector<std::string> rainOnAFigure(bool risingAddresses) {
    constexpr int zoneCount = 4;
    constexpr int ballCount = 6;
    engine::SettingsStore settings{testFolder()};
    engine::Runtime runtime{engine::Resources{LONGDRAW_TEST_FIXTURES}, settings};
    runtime.clock().setFixedDeltaTime(0.002f);
    journal().clear();
    auto zones = madeAhead<engine::BoxCollider>(zoneCount, risingAddresses);
    auto spheres = madeAhead<engine::SphereCollider>(ballCount, risingAddresses);
    auto bodies = madeAhead<engine::Rigidbody>(ballCount, risingAddresses);

    GameObject& figure = runtime.createObject("figure");
    for (int i = 0; i < zoneCount; ++i) {
        GameObject& zone = runtime.createObject("zone" + std::to_string(i));
        zone.transform().setParent(&figure.transform(), false);
        zone.transform().setLocalPosition({static_cast<float>(i), 0, 0});
        zones[static_cast<std::size_t>(i)]->setSize({1, 1, 1});
        zone.attach(std::move(zones[static_cast<std::size_t>(i)]), true);
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < ballCount; ++i) {
        GameObject& ball = runtime.createObject("ball" + std::to_string(i));
        ball.transform().setPosition(
            {0.4f * static_cast<float>(i), 1.0f + 0.45f * static_cast<float>(i % 3), 0});
        spheres[static_cast<std::size_t>(i)]->setRadius(0.25f);
        ball.attach(std::move(spheres[static_cast<std::size_t>(i)]), true);
        ball.addComponent<Probe>();
        auto& body = static_cast<engine::Rigidbody&>(
            ball.attach(std::move(bodies[static_cast<std::size_t>(i)]), true));
        body.setMass(1);
        balls.push_back(&ball);
    }

    std::vector<std::string> trace;
    for (int frame = 0; frame < 90; ++frame) {
        if (frame >= 10)
            figure.transform().setPosition({0.01f * static_cast<float>(frame - 10), 0, 0});
        if (frame == 30)
            for (GameObject* ball : balls)
                ball->transform().setLocalScale(Vec3{1.2f});
        runtime.frame(1.0 / 60);
        for (std::string& line : journal())
            if (line.find(":hit ") != std::string::npos)
                trace.push_back(std::to_string(frame) + " " + line);
        journal().clear();
        for (const GameObject* ball : balls) {
            const Vec3 at = ball->transform().position();
            char pose[96];
            std::snprintf(pose, sizeof pose, "%d %s %a %a", frame, ball->name.c_str(), at.x, at.y);
            trace.push_back(pose);
        }
    }
    return trace;
}

} // namespace

TEST(PhysicsOrder, TheSameSceneMovesTheSameWhereverItsPartsLieInMemory) {
    const std::vector<std::string> rising = rainOnAFigure(true);
    const std::vector<std::string> falling = rainOnAFigure(false);
    // Two traces without a single hit on the figure could agree and prove little.
    ASSERT_TRUE(std::ranges::any_of(rising, [](const std::string& line) {
        return line.find(":hit zone") != std::string::npos;
    })) << "the balls reach the figure";
    const auto [first, other] = std::ranges::mismatch(rising, falling);
    // The message is built only on failure, when first is not the end, so reading it is valid. The
    // other trace may have run out by then, hence the check before it is read.
    EXPECT_TRUE(first == rising.end()) << "first difference: " << *first << " against "
                                       << (other != falling.end() ? *other : std::string{"nothing"});
    // Catches a second trace that agrees throughout the first but goes on after it.
    EXPECT_EQ(rising.size(), falling.size());
}
