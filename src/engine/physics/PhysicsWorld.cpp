#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A point this close counts as touching: a fast body that grazes a corner is often pushed clear by the
// solver within the very step that found the contact, and its hit must not be lost.
constexpr float touchingSlop = 0.01f;
// A static that moved at this many looks in a row is a mover (a bird), kept apart in the broadphase until
// it has stood still as many looks.
constexpr int looksToMover = 8;

btTransform poseOf(const Transform& transform) {
    return btTransform{toBullet(transform.rotation()), toBullet(transform.position())};
}

bool samePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin().distance2(b.getOrigin()) < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

Vec3 absoluteScale(const Transform& transform) { return glm::abs(transform.lossyScale()); }

std::unique_ptr<btCollisionShape> makeShape(const Collider& collider, Vec3 scale) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 half = glm::max(glm::abs(box->size()) * scale * 0.5f, Vec3{1e-4f});
        auto shape = std::make_unique<btBoxShape>(toBullet(half));
        // Bullet's default margin would round the corners of thin boxes away.
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        return shape;
    }
    const auto& sphere = dynamic_cast<const SphereCollider&>(collider);
    return std::make_unique<btSphereShape>(
        std::max(sphere.radius() * std::max({scale.x, scale.y, scale.z}), 1e-4f));
}

btTransform offsetOf(const Collider& collider, Vec3 scale) {
    return btTransform{btQuaternion::getIdentity(), toBullet(collider.center() * scale)};
}

float bulletDamping(float drag) { return 1.0f - std::exp(-drag); }

} // namespace

PhysicsWorld::PhysicsWorld(const Runtime& runtime) : runtime(runtime), state(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [collider, entry] : state->statics) {
        state->world.removeCollisionObject(entry->object.get());
        collider->physicsHandle = nullptr;
        collider->transform().setStaticSlot(-1);
    }
    for (auto& [body, entry] : state->bodies) {
        if (entry->inWorld)
            state->world.removeRigidBody(entry->rigid.get());
        body->physicsHandle = nullptr;
        for (Collider* part : entry->parts)
            part->physicsHandle = nullptr;
    }
}

Vec3 PhysicsWorld::gravity() const { return fromBullet(state->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 acceleration) {
    state->world.setGravity(toBullet(acceleration));
    for (auto& [body, entry] : state->bodies)
        if (!entry->inWorld && !(entry->rigid->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            entry->rigid->setGravity(toBullet(acceleration));
}

namespace {

void forgetPairs(PhysicsWorld::Impl& impl, const Collider* collider) {
    std::erase_if(impl.touching,
                  [collider](const auto& pair) { return pair.first == collider || pair.second == collider; });
}

// Gives the broadphase the static's bounds. A mover's leaf leaves room around them, and the broadphase
// keeps a leaf that still holds new bounds as it is; so a mover asks only once they leave that room, and a
// flock's proxies and leaves are not read frame after frame. Bullet's proxy keeps the bounds it was last
// told, which only matters when a mover settles (settleMovers tells it first).
void refreshBounds(PhysicsWorld::Impl& impl, StaticEntry& entry) {
    if (entry.mover) {
        btVector3 low;
        btVector3 high;
        const btTransform& pose = entry.object->getWorldTransform();
        if (entry.round) {
            const btVector3 reach{entry.margin, entry.margin, entry.margin};
            low = pose.getOrigin() - reach;
            high = pose.getOrigin() + reach;
        } else {
            btTransformAabb(entry.half, entry.margin, pose, low, high);
        }
        // Widened as btCollisionWorld::updateSingleAabb widens them.
        const btVector3 slop{gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold};
        if (entry.room.Contain(btDbvtVolume::FromMM(low - slop, high + slop)))
            return;
    }
    impl.world.updateSingleAabb(entry.object.get());
    if (entry.mover)
        entry.room = MoverBroadphase::roomOf(entry.object->getBroadphaseHandle());
}

void giveShape(StaticEntry& entry, Vec3 scale) {
    entry.scale = scale;
    entry.shape = makeShape(*entry.collider, scale);
    entry.object->setCollisionShape(entry.shape.get());
    entry.center = entry.collider->center();
    entry.round = entry.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    entry.margin = entry.shape->getMargin();
    entry.half = entry.round ? btVector3{0, 0, 0}
                             : static_cast<const btBoxShape&>(*entry.shape).getHalfExtentsWithoutMargin();
}

// Whether the static took a new pose or shape.
bool placeStatic(PhysicsWorld::Impl& impl, StaticEntry& entry) {
    const Transform& transform = *entry.transform;
    const Vec3 scale = absoluteScale(transform);
    bool moved = false;
    if (scale != entry.scale) {
        giveShape(entry, scale);
        moved = true;
    }
    const btTransform placed =
        poseOf(transform) * btTransform{btQuaternion::getIdentity(), toBullet(entry.center * scale)};
    if (!samePose(placed, entry.object->getWorldTransform())) {
        entry.object->setWorldTransform(placed);
        moved = true;
    }
    // A new scale alone changes the bounds too.
    if (moved)
        refreshBounds(impl, entry);
    return moved;
}

// The collider's own size or offset changed: a shape made anew, placed, and bounds the broadphase knows.
void reshapeStatic(PhysicsWorld::Impl& impl, StaticEntry& entry) {
    giveShape(entry, entry.scale);
    entry.object->setWorldTransform(poseOf(entry.collider->transform()) *
                                    offsetOf(*entry.collider, entry.scale));
    // Bullet chose each pair's algorithm and kept its points for the old shape; the pairs themselves stay.
    impl.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(entry.object->getBroadphaseHandle(),
                                                                   &impl.dispatcher);
    impl.world.updateSingleAabb(entry.object.get());
    if (entry.mover)
        entry.room = MoverBroadphase::roomOf(entry.object->getBroadphaseHandle());
}

void countMove(PhysicsWorld::Impl& impl, StaticEntry& entry) {
    entry.movedRun = entry.lastMove + 1 == impl.looks ? entry.movedRun + 1 : 1;
    entry.lastMove = impl.looks;
    if (entry.movedRun == looksToMover) {
        entry.mover = true;
        impl.broadphase.makeMover(entry.object->getBroadphaseHandle());
        entry.room = MoverBroadphase::roomOf(entry.object->getBroadphaseHandle());
        impl.movers.push_back(&entry);
    }
    if (entry.mover)
        ++impl.moversMoved;
}

void settleMovers(PhysicsWorld::Impl& impl) {
    // A flock in flight moves at every look, and a walk over it would only read every bird once more.
    if (impl.moversMoved == impl.movers.size())
        return;
    std::erase_if(impl.movers, [&impl](StaticEntry* entry) {
        if (impl.looks - entry->lastMove < looksToMover)
            return false;
        // Its proxy learns the bounds it may have been spared while it flew.
        impl.world.updateSingleAabb(entry->object.get());
        impl.broadphase.settle(entry->object->getBroadphaseHandle());
        entry->mover = false;
        return true;
    });
}

void addStatic(PhysicsWorld::Impl& impl, Collider& collider) {
    auto entry = std::make_unique<StaticEntry>();
    entry->collider = &collider;
    entry->object = std::make_unique<btCollisionObject>();
    entry->object->setUserIndex(StaticKind);
    entry->object->setUserPointer(entry.get());
    entry->transform = &collider.transform();
    giveShape(*entry, absoluteScale(collider.transform()));
    entry->object->setWorldTransform(poseOf(collider.transform()) * offsetOf(collider, entry->scale));
    // Asleep, a static is left out of the per-step refresh of bounds; placeStatic refreshes it when it moves,
    // and it still meets every body, since bodies never sleep.
    entry->object->setActivationState(ISLAND_SLEEPING);
    // In the static group, which meets only bodies: two statics never make a pair to keep.
    impl.world.addCollisionObject(entry->object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    collider.physicsHandle = entry.get();
    Transform& transform = collider.transform();
    if (transform.staticSlot() < 0) {
        if (impl.freeSlots.empty()) {
            transform.setStaticSlot(static_cast<int>(impl.slots.size()));
            impl.slots.push_back(nullptr);
        } else {
            transform.setStaticSlot(impl.freeSlots.back());
            impl.freeSlots.pop_back();
        }
    }
    StaticEntry** last = &impl.slots[static_cast<std::size_t>(transform.staticSlot())];
    while (*last)
        last = &(*last)->nextOnTransform;
    *last = entry.get();
    entry->joined = ++impl.joins;
    impl.statics.put(&collider, std::move(entry));
}

void removeStatic(PhysicsWorld::Impl& impl, Collider& collider) {
    const auto found = impl.statics.find(&collider);
    if (found == impl.statics.end())
        return;
    StaticEntry* entry = found->second.get();
    std::erase(impl.movers, entry);
    // A slot left in the list of moved ones, freed or even reused, only costs a look at what it holds.
    Transform& transform = collider.transform();
    if (const int slot = transform.staticSlot(); slot >= 0) {
        StaticEntry*& first = impl.slots[static_cast<std::size_t>(slot)];
        StaticEntry** link = &first;
        while (*link && *link != entry)
            link = &(*link)->nextOnTransform;
        if (*link)
            *link = entry->nextOnTransform;
        if (!first) {
            transform.setStaticSlot(-1);
            impl.freeSlots.push_back(slot);
        }
    }
    impl.world.removeCollisionObject(entry->object.get());
    impl.statics.erase(found);
    collider.physicsHandle = nullptr;
    forgetPairs(impl, &collider);
}

bool takesPart(const Collider& collider, const Collider* leaving) {
    return &collider != leaving && collider.isActiveAndEnabled() && !collider.gameObject().isBeingDestroyed();
}

void buildBody(PhysicsWorld::Impl& impl, Rigidbody& body, const Collider* leaving, Vec3 velocity, Vec3 spin) {
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->scale = absoluteScale(body.transform());
    entry->compound = std::make_unique<btCompoundShape>();
    for (Collider* collider : body.gameObject().getComponents<Collider>()) {
        if (!takesPart(*collider, leaving))
            continue;
        removeStatic(impl, *collider);
        entry->shapes.push_back(makeShape(*collider, entry->scale));
        entry->compound->addChildShape(offsetOf(*collider, entry->scale), entry->shapes.back().get());
        entry->parts.push_back(collider);
        collider->physicsHandle = entry.get();
    }
    const bool kinematic = body.isKinematic();
    const float mass = kinematic ? 0.0f : body.mass();
    btVector3 inertia{1, 1, 1};
    if (!kinematic && entry->compound->getNumChildShapes() > 0)
        entry->compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info{mass, nullptr, entry->compound.get(),
                                                  inertia * (kinematic ? 0.0f : 1.0f)};
    info.m_startWorldTransform = poseOf(body.transform());
    entry->written = info.m_startWorldTransform;
    entry->rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *entry->rigid;
    rigid.setUserIndex(BodyKind);
    rigid.setUserPointer(entry.get());
    rigid.setActivationState(DISABLE_DEACTIVATION);
    if (kinematic) {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        rigid.setDamping(bulletDamping(body.drag()), 0.05f);
        rigid.setLinearVelocity(toBullet(velocity));
        rigid.setAngularVelocity(toBullet(glm::radians(spin)));
        if (body.planar()) {
            rigid.setLinearFactor({1, 1, 0});
            rigid.setAngularFactor({0, 0, 1});
            rigid.setLinearVelocity(toBullet({velocity.x, velocity.y, 0}));
            rigid.setAngularVelocity(toBullet(glm::radians(Vec3{0, 0, spin.z})));
        }
        if (body.freezeRotation())
            rigid.setAngularFactor(0);
    }
    entry->inWorld = !entry->parts.empty();
    if (entry->inWorld)
        impl.world.addRigidBody(&rigid);
    // Gravity is set after adding, because adding a body hands it the world's gravity.
    if (!body.useGravity() || kinematic) {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity({0, 0, 0});
    } else if (!entry->inWorld) {
        rigid.setGravity(impl.world.getGravity());
    }
    body.physicsHandle = entry.get();
    impl.bodies.put(&body, std::move(entry));
}

// Takes the body out, keeping its colliders out too; returns its motion for a rebuild.
std::pair<Vec3, Vec3> takeOutBody(PhysicsWorld::Impl& impl, Rigidbody& body) {
    const auto found = impl.bodies.find(&body);
    if (found == impl.bodies.end())
        return {Vec3{0}, Vec3{0}};
    BodyEntry& entry = *found->second;
    const Vec3 velocity = fromBullet(entry.rigid->getLinearVelocity());
    const Vec3 spin = glm::degrees(fromBullet(entry.rigid->getAngularVelocity()));
    if (entry.inWorld)
        impl.world.removeRigidBody(entry.rigid.get());
    for (Collider* part : entry.parts) {
        part->physicsHandle = nullptr;
        forgetPairs(impl, part);
    }
    impl.bodies.erase(found);
    body.physicsHandle = nullptr;
    return {velocity, spin};
}

} // namespace

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.physicsHandle)
        return;
    if (Rigidbody* body = collider.attachedRigidbody(); body && state->bodies.contains(body)) {
        refreshBody(*body);
        return;
    }
    addStatic(*state, collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (state->statics.contains(&collider)) {
        removeStatic(*state, collider);
        return;
    }
    for (auto& [body, entry] : state->bodies) {
        if (std::find(entry->parts.begin(), entry->parts.end(), &collider) == entry->parts.end())
            continue;
        Rigidbody& owner = *body;
        const auto [velocity, spin] = takeOutBody(*state, owner);
        buildBody(*state, owner, &collider, velocity, spin);
        return;
    }
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (state->bodies.contains(&body))
        return;
    buildBody(*state, body, nullptr, body.restingVelocity, body.restingSpin);
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    const auto [velocity, spin] = takeOutBody(*state, body);
    if (!body.isKinematic()) {
        body.restingVelocity = velocity;
        body.restingSpin = spin;
    }
    // Colliders left on a live object become static.
    if (!body.gameObject().isBeingDestroyed())
        for (Collider* collider : body.gameObject().getComponents<Collider>())
            if (takesPart(*collider, nullptr) && !collider->physicsHandle)
                addStatic(*state, *collider);
}

void PhysicsWorld::reshapeCollider(Collider& collider) {
    if (const auto found = state->statics.find(&collider); found != state->statics.end()) {
        reshapeStatic(*state, *found->second);
        return;
    }
    // Part of a body, whose compound shape and mass are made again.
    if (const auto* entry = static_cast<const BodyEntry*>(collider.physicsHandle))
        refreshBody(*entry->body);
}

void PhysicsWorld::refreshBody(Rigidbody& body) {
    if (!state->bodies.contains(&body))
        return;
    const auto [velocity, spin] = takeOutBody(*state, body);
    const bool frozen = body.isKinematic();
    buildBody(*state, body, nullptr, frozen ? Vec3{0} : velocity, frozen ? Vec3{0} : spin);
}

// Static colliders and bodies take the poses that game code gave their transforms since the last look.
void PhysicsWorld::catchUpWithTransforms() {
    Impl& impl = *state;
    if (runtime.transformChanges() == impl.syncedChanges && movedSlots.empty())
        return;
    ++impl.looks;
    impl.moversMoved = 0;
    // Only the statics that moved, which their transforms told: a ground is hundreds of them, and something
    // moves every frame.
    std::swap(impl.lookingAt, movedSlots);
    movedSlots.clear();
    impl.placing.clear();
    if (impl.syncedChanges == ~0ull) {
        for (auto& [collider, entry] : impl.statics)
            impl.placing.push_back(entry.get());
    } else {
        // Movers find no pairs as they move, so a flock of them is placed at once, in the order it flew.
        // Placing any other static may find pairs, so those go in the order they joined, as a walk over all
        // of them would place them.
        for (const int slot : impl.lookingAt)
            for (StaticEntry* entry = impl.slots[static_cast<std::size_t>(slot)]; entry;
                 entry = entry->nextOnTransform) {
                if (!entry->mover)
                    impl.placing.push_back(entry);
                else if (placeStatic(impl, *entry))
                    countMove(impl, *entry);
            }
        std::sort(impl.placing.begin(), impl.placing.end(),
                  [](const StaticEntry* a, const StaticEntry* b) { return a->joined < b->joined; });
        impl.placing.erase(std::unique(impl.placing.begin(), impl.placing.end()), impl.placing.end());
    }
    for (StaticEntry* entry : impl.placing)
        if (placeStatic(impl, *entry))
            countMove(impl, *entry);
    settleMovers(impl);
    std::vector<Rigidbody*> rescaled;
    for (auto& [body, entry] : impl.bodies) {
        if (const Vec3 scale = absoluteScale(body->transform()); scale != entry->scale) {
            // A body of no colliders (an aiming dot) has no shape to scale.
            if (!entry->parts.empty()) {
                rescaled.push_back(body);
                continue;
            }
            entry->scale = scale;
        }
        const btTransform pose = poseOf(body->transform());
        if (!samePose(pose, entry->written)) {
            entry->rigid->setWorldTransform(pose);
            entry->rigid->setInterpolationWorldTransform(pose);
            entry->written = pose;
        }
    }
    for (Rigidbody* body : rescaled)
        refreshBody(*body);
    impl.syncedChanges = runtime.transformChanges();
}

namespace {

// One step of a body that is outside Bullet's world, in the order and arithmetic of Bullet's own step for a
// body that touches nothing: gravity as a force, damping, the forces' impulse, then the move. A body that
// does not spin (an aiming dot, whose rotation is frozen) only moves its place, which is all that Bullet's
// integration would change: its turn and inertia are left as they are. Returns whether it turned.
bool stepAlone(btRigidBody& rigid, float seconds) {
    rigid.applyGravity();
    rigid.applyDamping(seconds);
    rigid.setLinearVelocity(rigid.getLinearVelocity() + rigid.getTotalForce() * rigid.getInvMass() * seconds);
    const bool turns = !rigid.getAngularVelocity().isZero();
    if (turns) {
        btTransform moved;
        rigid.predictIntegratedTransform(seconds, moved);
        rigid.proceedToTransform(moved);
    } else {
        btTransform& pose = rigid.getWorldTransform();
        pose.setOrigin(pose.getOrigin() + rigid.getLinearVelocity() * seconds);
    }
    rigid.clearForces();
    return turns;
}

} // namespace

const std::vector<ContactBegan>& PhysicsWorld::step(float seconds) {
    Impl& impl = *state;
    catchUpWithTransforms();
    for (auto& [body, entry] : impl.bodies)
        entry->velocityBeforeStep = fromBullet(entry->rigid->getLinearVelocity());
    impl.world.stepSimulation(seconds, 0, seconds);
    for (auto& [body, entry] : impl.bodies) {
        if (body->isKinematic())
            continue;
        if (!entry->inWorld && !stepAlone(*entry->rigid, seconds)) {
            Transform& transform = body->transform();
            transform.setWorldPositionFromPhysics(fromBullet(entry->rigid->getWorldTransform().getOrigin()));
            entry->written.setOrigin(toBullet(transform.position()));
            continue;
        }
        const btTransform& pose = entry->rigid->getWorldTransform();
        body->transform().setWorldPoseFromPhysics(fromBullet(pose.getOrigin()),
                                                  fromBullet(pose.getRotation()));
        entry->written = poseOf(body->transform());
    }

    impl.began.clear();
    std::vector<std::pair<Collider*, Collider*>>& now = impl.touchingNow;
    now.clear();
    const int manifolds = impl.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = impl.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (manifold->getNumContacts() == 0)
            continue;
        Collider* first = colliderOf(a, manifold->getContactPoint(0).m_index0);
        Collider* second = colliderOf(b, manifold->getContactPoint(0).m_index1);
        if (!first || !second)
            continue;
        const std::pair<Collider*, Collider*> key = std::minmax(first, second);
        // A begun contact lasts while Bullet keeps any point, so a body settling on the ground, which
        // hovers around zero distance, does not begin again and again.
        if (std::binary_search(impl.touching.begin(), impl.touching.end(), key)) {
            now.push_back(key);
            continue;
        }
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > touchingSlop)
                continue;
            now.push_back(key);
            auto event = std::find_if(impl.began.begin(), impl.began.end(), [&](const ContactBegan& c) {
                return std::pair<Collider*, Collider*>{std::minmax(c.first, c.second)} == key;
            });
            if (event == impl.began.end()) {
                impl.began.push_back({first, second, {}, velocityBefore(a) - velocityBefore(b)});
                event = std::prev(impl.began.end());
            }
            const bool flipped = event->first != first;
            const Vec3 normal = fromBullet(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            const Vec3 at =
                (fromBullet(point.getPositionWorldOnA()) + fromBullet(point.getPositionWorldOnB())) * 0.5f;
            event->points.push_back({at, normal});
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::swap(impl.touching, now);
    return impl.began;
}

} // namespace engine
