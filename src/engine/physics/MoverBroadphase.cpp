#include "engine/physics/MoverBroadphase.h"

namespace engine {

namespace {

// A mover's bounds are kept this much larger on every side, so a bird crossing the sky updates its tree
// once in several frames rather than every frame.
constexpr btScalar moverMargin = 0.5f;
// The stage of a proxy in the movers' tree; Bullet's own stages are 0 to STAGECOUNT.
constexpr int moverStage = -1;
// Bullet adds a proxy by walking its tree from the root towards the nearer child, and rebalances only a
// little each step, so objects in a row added in one go (a scene's ground, a load of hundreds) grow a
// chain as deep as the row, which every later add and pair search walks. Rebuilt after this many adds,
// the tree stays shallow: a chain grows at most this long between rebuilds.
constexpr int addsBetweenRebuilds = 64;
// Below this many leaves a rebuild pairs the leaves by their bounds instead of splitting them.
constexpr int leavesPairedByBounds = 8;
// A mover that leaves its room is put back into the subtree this many levels above its old place, a walk
// of a few nodes; from the root it would walk the whole depth of the flock's tree, a cache miss a level.
constexpr int levelsUpToReinsert = 1;
// Put back near where they were, movers that drift apart widen the subtrees they stay in; after this many
// moves one leaf, a different one each time, goes back in from the root, which keeps the tree about as
// tight as putting every move in from the root would.
constexpr int movesBetweenTidies = 8;

// Bullet's stage lists, linked through the proxies.
void unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
    // links[0] is the previous proxy and links[1] the next; one with no previous is the head, so
    // the list itself must move on.
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        list = proxy->links[1];
    if (proxy->links[1])
        proxy->links[1]->links[0] = proxy->links[0];
}

// Puts the proxy at the head, overwriting both links, so it must already be out of any other list.
void link(btDbvtProxy* proxy, btDbvtProxy*& list) {
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list)
        list->links[0] = proxy;
    list = proxy;
}

// Bounds of 0 to 1 on an axis become -0.5 to 1.5.
btDbvtVolume fattened(const btVector3& aabbMin, const btVector3& aabbMax) {
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    volume.Expand(btVector3(moverMargin, moverMargin, moverMargin));
    return volume;
}

// Offers every overlap of two leaves to the pair cache, which keeps those its filter lets through.
struct PairFinder : btDbvt::ICollide {
    explicit PairFinder(btDbvtBroadphase& broadphase) : broadphase(broadphase) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        // A leaf tested against the tree it is in meets itself, as happens in settle().
        if (a == b)
            return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        // Bullet's cleanup uses this count to decide how many cached pairs to check.
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
};

struct RayOffer : btDbvt::ICollide {
    explicit RayOffer(btBroadphaseRayCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseRayCallback& callback;
};

struct BoundsOffer : btDbvt::ICollide {
    explicit BoundsOffer(btBroadphaseAabbCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseAabbCallback& callback;
};

} // namespace

MoverBroadphase::MoverBroadphase() { movers.m_lkhd = levelsUpToReinsert; }

MoverBroadphase::~MoverBroadphase() = default;

// Pairs already in the cache are left there. Calling it on a mover does nothing.
void MoverBroadphase::makeMover(btBroadphaseProxy* absproxy) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage == moverStage)
        return;
    // This and the unlinking need the old stage to find the right tree and list, so the stage is
    // overwritten last.
    m_sets[proxy->stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET].remove(proxy->leaf);
    unlink(proxy, m_stageRoots[proxy->stage]);
    proxy->leaf = movers.insert(fattened(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
    proxy->stage = moverStage;
}

void MoverBroadphase::settle(btBroadphaseProxy* absproxy) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage != moverStage)
        return;
    movers.remove(proxy->leaf);
    // Goes back in with its exact bounds, without the margin.
    proxy->leaf = m_sets[DYNAMIC_SET].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
    // Joining the current stage makes it look freshly moved to Bullet, which shifts it to the
    // still tree once the stages come round with no further move.
    proxy->stage = m_stageCurrent;
    link(proxy, m_stageRoots[m_stageCurrent]);
    // As Bullet does for a proxy that comes back from its still tree.
    m_needcleanup = true;
    // Looks for pairs at once, in both of Bullet's trees, as the proxy is no longer covered by the
    // movers' pass.
    PairFinder finder{*this};
    m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, proxy->leaf, finder);
    m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, proxy->leaf, finder);
}

btBroadphaseProxy* MoverBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    if (++addsSinceRebuild == addsBetweenRebuilds) {
        m_sets[DYNAMIC_SET].optimizeTopDown(leavesPairedByBounds);
        addsSinceRebuild = 0;
    }
    return proxy;
}

void MoverBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Bullet's own version would look for the leaf in one of its two trees and use the stage as a
    // list index, neither of which fits a mover.
    if (proxy->stage != moverStage) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    movers.remove(proxy->leaf);
    // The cached pairs point at the proxy, so they have to go before its memory does.
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void MoverBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage != moverStage) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (movers.update(proxy->leaf, volume, moverMargin) && ++movesSinceTidy == movesBetweenTidies) {
        movers.optimizeIncremental(1);
        movesSinceTidy = 0;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
}

void MoverBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet goes first: it may shift proxies to its still tree and drops stale pairs, and the
    // movers are then matched with what is left in the moving tree.
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // Bodies are updated every step, so they are all in the moving tree; nothing in the still tree is a
    // body, and statics never pair with statics.
    if (movers.m_root && m_sets[DYNAMIC_SET].m_root) {
        PairFinder finder{*this};
        // The margin lets through pairs that don't quite touch; the narrow phase sorts those out.
        movers.collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, movers.m_root, finder);
    }
}

void MoverBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    RayOffer offer{rayCallback};
    // The walk keeps its pending nodes in rayStack, which stays in use while the callback runs.
    movers.rayTestInternal(movers.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                           rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack, offer);
}

void MoverBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    BoundsOffer offer{callback};
    // Tests the fattened bounds, so a mover may be offered whose exact bounds lie just outside the
    // box.
    movers.collideTV(movers.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), offer);
}

void MoverBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (movers.empty())
        return;
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // With both of its trees empty, Bullet reports a point at the origin; merging that in would
    // stretch the bounds to reach it.
    if (m_sets[DYNAMIC_SET].empty() && m_sets[FIXED_SET].empty())
        bounds = movers.m_root->volume;
    else
        Merge(bounds, movers.m_root->volume, bounds);
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

} // namespace engine
