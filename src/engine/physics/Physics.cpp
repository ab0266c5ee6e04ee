/*
 * Forwards the static calls of game code to the PhysicsWorld that PhysicsWorld::Current() gives at
 * that moment. Nothing is cached, so each call follows a change of the current world. Without a
 * world, queries answer false or an empty list, the setters go through Settings, which logs a
 * warning, and the getters return a default.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Looks up the world for a setter; `what` is the function name shown in the warning. Null tells
// the caller to do nothing.
PhysicsWorld* Settings(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) Log::Warn("Physics::{}: the current world has no physics; ignored", what);
    return w;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      Q q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, q, nullptr);
}

// `hit` is written only when the result is true; on a miss it keeps what the caller had in it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, Q q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, q, &hit);
}

// The hits come sorted by distance, at most one per collider.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, Q q) {
    std::vector<RaycastHit> out;
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->RaycastAll(origin, direction, maxDistance, layerMask, q, out);
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, Q q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->SphereCast(origin, radius, direction, maxDistance, layerMask, q, &hit);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask, Q q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, q, &hit);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, Q q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Linecast(start, end, layerMask, q, nullptr);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask, Q q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Linecast(start, end, layerMask, q, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, Q q) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->OverlapSphere(center, radius, layerMask, q, out);
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = Settings("IgnoreLayerCollision")) w->IgnoreLayerCollision(a, b, ignore);
}

// False without a world, the same answer as for a pair that is not ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->GetIgnoreLayerCollision(a, b);
}

// Without a world callers still get a usable fall of 9.81 downwards, and no warning is logged.
Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = Settings("SetGravity")) w->SetGravity(g);
}

// Without a world the answer is true, not false.
bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return !w || w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld* w = Settings("SetQueriesHitTriggers")) w->queriesHitTriggers = value;
}

}  // namespace engine
