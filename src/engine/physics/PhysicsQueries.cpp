/*
 * Answers the ray, sweep and overlap queries of PhysicsWorld through Bullet. The casts share one
 * path: Direction normalises the direction, RayLength turns the wanted distance into a finite
 * length, Bullet reports hits to a callback filtered by layer mask and trigger rule, and Fill
 * turns a hit into a RaycastHit. Bullet gives hit positions as fractions of the swept length, so a
 * fraction must be multiplied by the very length it was measured on. Input such as a zero
 * direction or a NaN distance finds nothing.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

namespace {
// Rays this long or longer are cut at the far side of the world.
constexpr float kLongRay = 500.f;

// The transform is the body's when the collider has one, so hits on different parts of a body
// share it; collider and gameObject still name the part.
void Fill(RaycastHit& hit, Collider& c, const Vector3& point, const Vector3& normal, float distance) {
    hit.collider = &c;
    hit.gameObject = &c.gameObject();
    hit.rigidbody = c.attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c.transform();
    hit.point = point;
    float len = glm::length(normal);
    // A near-zero normal is left as it is, since dividing would blow it up.
    hit.normal = len > 1e-12f ? normal / len : normal;
    hit.distance = distance;
}

// Makes a unit vector, so (0, 0, 2) becomes (0, 0, 1). False for lengths up to 1e-6, NaN or
// infinity; the negated test is what catches NaN.
bool Direction(const Vector3& d, Vector3& out) {
    float len2 = glm::dot(d, d);
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) return false;
    out = d / std::sqrt(len2);
    return true;
}

// Every hit of a ray, nearest per collider.
struct AllHitsCallback final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool hitTriggers;
    const btVector3& from;
    float length;
    std::vector<RaycastHit>& out;
    AllHitsCallback(uint32_t m, bool t, const btVector3& f, float len, std::vector<RaycastHit>& o)
        : mask(m), hitTriggers(t), from(f), length(len), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Only the query's mask decides: the object's group bits are tested against it, and the
        // object's own filter mask plays no part.
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return hitTriggers ||
               static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound this field holds the child index, for a mesh the triangle; -1 means
        // Bullet gave neither.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Impl::ColliderOf(r.m_collisionObject, index);
        // The returned fraction is where Bullet cuts the ray. It is never lowered here, so
        // colliders behind a hit are still found.
        if (!c) return m_closestHitFraction;
        float distance = r.m_hitFraction * length;
        auto it = std::find_if(out.begin(), out.end(), [c](const RaycastHit& h) { return h.collider == c; });
        // A ray can cross one mesh collider several times; the nearest crossing is kept.
        if (it != out.end() && it->distance <= distance) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        Fill(hit, *c, ToGlm(from) + direction * distance, ToGlm(n), distance);
        if (it != out.end())
            *it = hit;
        else
            out.push_back(hit);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
    // Unit direction, to be set before the ray test; left at zero, every hit point would be the
    // ray's start.
    Vector3 direction{0, 0, 0};
};

// Collects the colliders that touch `probe`, each once however many contact points Bullet reports.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool hitTriggers;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
    OverlapCallback(uint32_t m, bool t, const btCollisionObject* p, std::vector<Collider*>& o)
        : mask(m), hitTriggers(t), probe(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return hitTriggers ||
               static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe on either side of the pair, and the index must come from the
        // same side as the object.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::Impl::ColliderOf(other, firstIsProbe ? index1 : index0);
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};
// Nearest hit of `shape` swept from `origin` along `dir` over `length`; `swept` gets the length
// the hit fraction refers to. A sweep touches anything no later than the ray of its centre does,
// so that ray bounds the sweep, which saves most of its cost on long sweeps through a map mesh.
// Only when the bounded sweep finds nothing (it passed over surfaces it started in) does the full
// length run.
bool ClosestSweep(const PhysicsWorld::Impl& impl, const btConvexShape& shape, const btQuaternion& turn,
                  const Vector3& origin, const Vector3& dir, float length, uint32_t mask, bool triggers,
                  ClosestSweepCallback& out, float& swept) {
    btVector3 from = ToBt(origin);
    btTransform start(turn, from);
    ClosestRayCallback ray(mask, triggers);
    impl.world.rayTest(from, ToBt(origin + dir * length), ray);
    if (ray.m_collisionObject) {
        // A ray hit at 0.2 of a length of 100 gives a bound of 20.01; the extra 0.01 leaves room
        // for rounding.
        float bound = std::min(length, ray.m_closestHitFraction * length + 0.01f);
        // A callback of its own, so that a bounded sweep without a hit leaves `out` fresh for the
        // full one.
        ClosestSweepCallback near(mask, triggers, true, nullptr);
        if (impl.Sweep(shape, start, btTransform(turn, ToBt(origin + dir * bound)), near)) {
            out = near;
            // The fraction in `near` refers to this shorter sweep: 0.5 of 20.01 is 10.005 units,
            // not 50.
            swept = bound;
            return true;
        }
    }
    swept = length;
    return impl.Sweep(shape, start, btTransform(turn, ToBt(origin + dir * length)), out);
}

}  // namespace

float PhysicsWorld::Impl::RayLength(const btVector3& from, float maxDistance) const {
    // Zero, negative and NaN distances all give 0, which the callers take as no hit.
    if (!(maxDistance > 0)) return 0;
    if (maxDistance < kLongRay) return maxDistance;
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Per axis, the distance to the farther side of the world's bounds. From the centre of bounds
    // reaching 100 each way this is (100, 100, 100), about 173.2 long, so an infinite distance
    // becomes about 174.2. The end point of a cast needs a finite length.
    btVector3 reach((from - lo).absolute());
    reach.setMax((from - hi).absolute());
    return std::min(maxDistance, static_cast<float>(reach.length()) + 1.f);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction q, RaycastHit* hit) const {
    Vector3 dir;
    if (!Direction(direction, dir)) return false;
    btVector3 from = ToBt(origin);
    float length = impl_->RayLength(from, maxDistance);
    if (!(length > 0)) return false;
    ClosestRayCallback cb(static_cast<uint32_t>(layerMask), impl_->HitsTriggers(q));
    impl_->world.rayTest(from, ToBt(origin + dir * length), cb);
    if (!cb.m_collisionObject) return false;
    Collider* c = Impl::ColliderOf(cb.m_collisionObject, cb.index);
    if (!c) return false;
    if (hit) {
        float distance = cb.m_closestHitFraction * length;
        Fill(*hit, *c, origin + dir * distance, ToGlm(cb.normal), distance);
    }
    return true;
}

size_t PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                int layerMask, QueryTriggerInteraction q,
                                std::vector<RaycastHit>& out) const {
    // Cleared first, so that every early return leaves an empty list.
    out.clear();
    Vector3 dir;
    if (!Direction(direction, dir)) return 0;
    btVector3 from = ToBt(origin);
    float length = impl_->RayLength(from, maxDistance);
    if (!(length > 0)) return 0;
    AllHitsCallback cb(static_cast<uint32_t>(layerMask), impl_->HitsTriggers(q), from, length, out);
    cb.direction = dir;
    impl_->world.rayTest(from, ToBt(origin + dir * length), cb);
    // Bullet reports hits in the order of its own search, not by distance.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out.size();
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, int layerMask, QueryTriggerInteraction q,
                              RaycastHit* hit) const {
    // Negative and NaN radii are cast as a plain ray too.
    if (!(radius > 0)) return Raycast(origin, direction, maxDistance, layerMask, q, hit);
    Vector3 dir;
    if (!Direction(direction, dir)) return false;
    btVector3 from = ToBt(origin);
    float length = impl_->RayLength(from, maxDistance);
    if (!(length > 0)) return false;
    btSphereShape sphere(radius);
    auto mask = static_cast<uint32_t>(layerMask);
    bool triggers = impl_->HitsTriggers(q);
    ClosestSweepCallback cb(mask, triggers, true, nullptr);
    float swept = 0;
    if (!ClosestSweep(*impl_, sphere, btQuaternion::getIdentity(), origin, dir, length, mask, triggers, cb,
                      swept))
        return false;
    Collider* c = Impl::ColliderOf(cb.object, cb.index);
    if (!c) return false;
    if (hit) Fill(*hit, *c, ToGlm(cb.point), ToGlm(cb.normal), cb.m_closestHitFraction * swept);
    return true;
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, float maxDistance, int layerMask,
                               QueryTriggerInteraction q, RaycastHit* hit) const {
    Vector3 axis = point2 - point1;
    float h = glm::length(axis);
    // No axis can be taken from coinciding points, and the division by h below needs a real
    // length.
    if (h < 1e-5f) return SphereCast(point1, radius, direction, maxDistance, layerMask, q, hit);
    if (!(radius > 0)) return false;
    Vector3 dir;
    if (!Direction(direction, dir)) return false;
    Vector3 mid = (point1 + point2) * 0.5f;
    btVector3 from = ToBt(mid);
    float length = impl_->RayLength(from, maxDistance);
    if (!(length > 0)) return false;
    // Bullet's capsule height leaves out the round ends: points 2 apart with radius 0.5 give h = 2
    // and a capsule 3 tall.
    btCapsuleShape capsule(radius, h);
    btQuaternion turn = shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / h));
    auto mask = static_cast<uint32_t>(layerMask);
    bool triggers = impl_->HitsTriggers(q);
    ClosestSweepCallback cb(mask, triggers, true, nullptr);
    float swept = 0;
    if (!ClosestSweep(*impl_, capsule, turn, mid, dir, length, mask, triggers, cb, swept)) return false;
    Collider* c = Impl::ColliderOf(cb.object, cb.index);
    if (!c) return false;
    if (hit) Fill(*hit, *c, ToGlm(cb.point), ToGlm(cb.normal), cb.m_closestHitFraction * swept);
    return true;
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                            QueryTriggerInteraction q, RaycastHit* hit) const {
    Vector3 d = end - start;
    float len = glm::length(d);
    if (!(len > 1e-6f)) return false;
    return Raycast(start, d / len, len, layerMask, q, hit);
}

size_t PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                   QueryTriggerInteraction q, std::vector<Collider*>& out) const {
    out.clear();
    if (!(radius >= 0) || !std::isfinite(radius)) return 0;
    // Radius 0 is allowed and tests a tiny sphere, 1e-4 in radius; negative radii were refused
    // above.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; it and its shape need to last only until contactTest
    // returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(static_cast<uint32_t>(layerMask), impl_->HitsTriggers(q), &probe, out);
    impl_->world.contactTest(&probe, cb);
    return out.size();
}

}  // namespace engine
