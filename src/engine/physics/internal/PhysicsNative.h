#pragma once

// The Bullet side of the physics module. Only the module's own .cpp files include this.

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToGlm(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion ToGlm(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline int LayerBit(int layer) {
    return static_cast<int>(uint32_t{1} << (layer & 31));
}

// Keeps pairs the layer matrix forbids, and pairs that could never report anything (two static
// or kinematic non-triggers, two static objects), out of the narrow phase.
struct LayerPairFilter final : btOverlapFilterCallback {
    const uint32_t* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Nearest hit of a ray with our mask and trigger rules.
struct ClosestRayCallback final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool hitTriggers;
    btVector3 normal;
    int index = -1;
    ClosestRayCallback(uint32_t m, bool triggers) : mask(m), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return hitTriggers ||
               static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Nearest hit of a convex sweep. `exclude` is never hit; with `skipStartOverlap` colliders the
// shape already touches at the start are passed over.
struct ClosestSweepCallback final : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool hitTriggers;
    bool skipStartOverlap;
    const btCollisionObject* exclude;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    int index = -1;
    ClosestSweepCallback(uint32_t m, bool triggers, bool skipStart, const btCollisionObject* ex)
        : mask(m), hitTriggers(triggers), skipStartOverlap(skipStart), exclude(ex) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != exclude && (hitTriggers || o->hasContactResponse());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (skipStartOverlap && r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Two colliders touching after a step; a < b.
    struct Touch {
        Collider* a;
        Collider* b;
        btVector3 point;
        btVector3 normalToA;
        btScalar impulse;
        bool trigger;
    };

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    LayerPairFilter filter;
    uint32_t matrix[32];
    // Colliders with an object of their own; compound members live in their body's list.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Touch> touching;
    std::vector<Touch> scratch;
    // Set while the world is torn down: colliders leaving a body are not put back.
    bool closing = false;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RebuildCompound(Rigidbody& rb);
    void ApplyBodyMode(Rigidbody& rb);
    void RefreshLayers(int a, int b);

    void SyncBeforeStep(float dt);
    void SyncAfterStep();
    void CollectTouches();
    void DispatchNotices(std::vector<Touch>& previous);

    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? owner.queriesHitTriggers
                                                       : q == QueryTriggerInteraction::Collide;
    }
    // Ray length for `maxDistance`: infinite or huge rays are cut at the far side of the world so
    // the hit fraction keeps its precision.
    float RayLength(const btVector3& from, float maxDistance) const;
    bool Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               ClosestSweepCallback& cb) const {
        world.convexSweepTest(&shape, from, to, cb, 0);
        return cb.object != nullptr;
    }

    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    // World pose of a collider's shape (object pose plus the scaled centre; characters upright).
    static btTransform ColliderPose(const Collider& c);
    static btTransform ObjectPose(const GameObject& go);
    Rigidbody* NearestBody(const Collider& c) const;
    static bool WantsWorld(const Component& c);
    void PurgeTouches(const Collider* c);
};

}  // namespace engine
