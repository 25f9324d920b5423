#pragma once

// Private to the physics module.

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's tree broadphase with a third tree for movers: static colliders that game code moves frame after
// frame (a flock of birds). Bullet would carry each of them from its tree of still objects to its tree of
// moving ones and back every frame, and test it against both trees at each move. Here a mover sits in its
// own tree with room to move before its bounds need updating, and the bodies (which alone can pair with a
// static) are tested against that tree once a step. A mover that leaves its room goes back in near where it
// was, not from the root, so a bird's move costs the same in a flock of ten as of six hundred. Its tree of
// moving objects is rebuilt every so many additions, so a scene loaded in one go does not grow it into a
// chain. Everything else is Bullet's own.
class MoverBroadphase : public btDbvtBroadphase {
public:
    MoverBroadphase();
    ~MoverBroadphase() override;

    // Moves a proxy to the movers' tree, keeping its pairs; does nothing if it is there already.
    void makeMover(btBroadphaseProxy* proxy);
    // Hands a mover back to Bullet's trees, as a proxy that has just moved.
    void settle(btBroadphaseProxy* proxy);
    // A mover's leaf: its last bounds with room around them. Bounds it still holds change nothing here.
    static const btDbvtVolume& roomOf(const btBroadphaseProxy* proxy) {
        return static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
    }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

private:
    btDbvt movers;
    int addsSinceRebuild = 0;
    int movesSinceTidy = 0;
    btAlignedObjectArray<const btDbvtNode*> rayStack;
};

} // namespace engine
