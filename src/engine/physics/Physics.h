/*
 * Declares the static entry points through which game code casts rays and shapes, finds overlaps
 * and changes physics settings without holding a PhysicsWorld. The casts share their trailing
 * defaults: unlimited distance, the default layer mask and the global trigger setting.
 */
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries and settings on the current World's PhysicsWorld, for game code. Without a physics
// world queries find nothing and settings are ignored (with a warning).
class Physics {
public:
    // Every layer except "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~LayerMask::Bit(LayerTable::kIgnoreRaycastLayer);
    static constexpr int kAllLayers = LayerMask::kEverything;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    using Q = QueryTriggerInteraction;

    // The distance comes before the mask. An int given as third argument converts silently to
    // `maxDistance`, so a call that wants a mask must spell out the distance too.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        Q q = Q::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           Q q = Q::UseGlobal);
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                            int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
    // Both ends are given, so there is no distance parameter and the third argument is the mask,
    // unlike in Raycast.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kDefaultRaycastLayers,
                         Q q = Q::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
    // Defaults to every layer, so unlike the casts it also covers the layer that
    // `kDefaultRaycastLayers` leaves out.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = kAllLayers, Q q = Q::UseGlobal);

    // Passing false for `ignore` makes the two layers collide again. PhysicsWorld treats the pair
    // as unordered and refuses layers outside 0..31 with a warning.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
};

}  // namespace engine
