#pragma once

// Private to the physics module: the only place that sees Bullet.

#include "engine/physics/LeanDynamicsWorld.h"
#include "engine/physics/MoverBroadphase.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace engine {

class Transform;

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBullet(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

// What a collision object's user index says it belongs to.
enum EntryKind { StaticKind = 0, BodyKind = 1 };

// A static collider: its own collision object, placed at its transform (the object keeps the pose). What a
// frame of a moving one reads comes first, copied from the collider and the shape, so a flock's birds cost
// as few cache lines each as they can.
struct StaticEntry {
    std::unique_ptr<btCollisionObject> object;
    Transform* transform = nullptr;
    // The next static on the same transform, in the order they joined.
    StaticEntry* nextOnTransform = nullptr;
    // A mover's leaf in that tree, as wide as the bounds it was last given plus the tree's room around them.
    btDbvtVolume room;
    // The shape's bounds as its own getAabb makes them: a sphere's are its margin around its centre, a box's
    // its half extents and margin turned with it.
    btVector3 half{0, 0, 0};
    btScalar margin = 0;
    bool round = false;
    // In the broadphase's tree of movers.
    bool mover = false;
    Vec3 center{0};
    Vec3 scale{0};
    // The last look at the transforms at which it moved, and at how many looks in a row up to then.
    std::uint64_t lastMove = 0;
    int movedRun = 0;
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Its place in the order of joining.
    std::uint64_t joined = 0;
};

// A body: one compound shape made of the enabled colliders of its object. A body of no colliders (an aiming
// dot) can touch nothing, so it stays out of Bullet's world and moves by the same rules in step().
struct BodyEntry {
    Rigidbody* body = nullptr;
    std::vector<Collider*> parts;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    // What the body last wrote to its transform, to tell a game-code move from our own.
    btTransform written;
    Vec3 scale{0};
    Vec3 velocityBeforeStep{0};
    bool inWorld = false;
};

// Entries by their owner, walked in the order they joined. Bullet's results hang on the order in which
// objects join its world and move in it; walking by address would tie a seeded match to the heap's layout.
template <class Key, class Entry> class JoinOrder {
public:
    using Item = std::pair<Key*, std::unique_ptr<Entry>>;
    using iterator = typename std::list<Item>::iterator;

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    bool contains(const Key* key) const { return index.contains(key); }
    iterator find(const Key* key) {
        const auto found = index.find(key);
        return found == index.end() ? items.end() : found->second;
    }
    // Replaces the entry of a key that is already in, keeping its place.
    void put(Key* key, std::unique_ptr<Entry> entry) {
        if (const auto found = index.find(key); found != index.end()) {
            found->second->second = std::move(entry);
            return;
        }
        index[key] = items.emplace(items.end(), key, std::move(entry));
    }
    void erase(iterator at) {
        index.erase(at->first);
        items.erase(at);
    }

private:
    std::list<Item> items;
    std::map<const Key*, iterator> index;
};

// Bullet's default pools hold 4096 contact manifolds and algorithms up front (about 4 MB); a scene of this
// game touches a few dozen at once, and Bullet allocates past a full pool by itself.
inline btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration{smallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    MoverBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LeanDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    JoinOrder<Collider, StaticEntry> statics;
    JoinOrder<Rigidbody, BodyEntry> bodies;
    // The first static on each transform that has any, in the slot the transform keeps; slots freed for
    // reuse. One array, so a flock's look at its slots reads no list of its own per bird.
    std::vector<StaticEntry*> slots;
    std::vector<int> freeSlots;
    // Statics made so far, which numbers each in the order it joined.
    std::uint64_t joins = 0;
    // Pairs touching after the last step, sorted; and the next step's, kept to reuse its storage.
    std::vector<std::pair<Collider*, Collider*>> touching;
    std::vector<std::pair<Collider*, Collider*>> touchingNow;
    std::vector<ContactBegan> began;
    std::uint64_t syncedChanges = ~0ull;
    // The slots whose transforms moved since the last look, maybe more than once each.
    std::vector<int> lookingAt;
    std::vector<StaticEntry*> placing;
    // Statics in the broadphase's tree of movers.
    std::vector<StaticEntry*> movers;
    std::uint64_t looks = 0;
    // Movers that moved at this look.
    std::size_t moversMoved = 0;

    Impl() {
        world.setGravity({0, -9.81f, 0});
        // Bodies never sleep and statics refresh their bounds when moved (placeStatic), so only the moving
        // bodies need new bounds each step: a scene of many static tiles no longer pays for all of them.
        world.setForceUpdateAllAabbs(false);
    }
};

// The collider a Bullet object stands for; `childIndex` picks the part of a body's compound shape.
inline Collider* colliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == StaticKind)
        return static_cast<StaticEntry*>(object->getUserPointer())->collider;
    const auto* entry = static_cast<BodyEntry*>(object->getUserPointer());
    if (entry->parts.empty())
        return nullptr;
    const auto index = static_cast<std::size_t>(std::max(childIndex, 0));
    return entry->parts[index < entry->parts.size() ? index : 0];
}

inline Vec3 velocityBefore(const btCollisionObject* object) {
    if (object->getUserIndex() == StaticKind)
        return Vec3{0};
    return static_cast<BodyEntry*>(object->getUserPointer())->velocityBeforeStep;
}

} // namespace engine
