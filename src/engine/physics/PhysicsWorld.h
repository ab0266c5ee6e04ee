#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// The Bullet world of one engine World (add it with world.AddSystem before creating colliders).
//
// FixedStep(dt), once per fixed step after the components' FixedUpdate:
//   1. static and kinematic colliders and kinematic bodies follow their objects when code moved
//      them; dynamic bodies moved by code are teleported; layer changes are picked up
//   2. Bullet advances exactly dt in one step
//   3. dynamic bodies write their pose to their objects
//   4. contact and trigger notices: OnCollisionEnter when two colliders start touching (at least
//      one on a dynamic body), OnTriggerEnter / OnTriggerExit when a trigger starts or stops
//      overlapping a collider (at least one of them on a body or a character controller). Both
//      objects' enabled components hear them (and the body's object, when the collider sits on a
//      child). A collider that leaves the world (disabled, deactivated, destroyed) is forgotten
//      without an exit notice, and nothing reaches a destroyed object.
//
// Queries see the world as the last step or code left it; pointers in results stay valid until
// the end of the frame. Queries hit triggers by default (queriesHitTriggers).
class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The physics world of the current engine World; null when it has none.
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    // What UseGlobal means for queries.
    bool queriesHitTriggers = true;

    // The 32x32 collision matrix, starting as the layer table's (LayerTable) when the world is
    // made. Changes apply to objects already in the world, and to this world only.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Mask of the layers that `layer` collides with.
    int LayerCollisionMask(int layer) const;

    // Queries. Directions need not be normalized (a zero direction hits nothing); an infinite
    // distance reaches the edge of the world. Rays and sweeps ignore colliders they start inside
    // of; a triangle mesh is hit from either side. The *All variants report each collider once
    // (its nearest hit), sorted by distance.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction q, RaycastHit* hit) const;
    // Appends to `out` (cleared first); returns the count.
    size_t RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q, std::vector<RaycastHit>& out) const;
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction q, RaycastHit* hit) const;
    // `point1` and `point2` are the centres of the capsule's end spheres.
    bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     float maxDistance, int layerMask, QueryTriggerInteraction q, RaycastHit* hit) const;
    bool Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q,
                  RaycastHit* hit) const;
    // Colliders touching or inside the sphere, each once. Appends to `out` (cleared first).
    size_t OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q,
                         std::vector<Collider*>& out) const;

    size_t colliderCount() const;
    size_t bodyCount() const;

    struct Impl;
    // Bullet side, for the physics module's own sources.
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
