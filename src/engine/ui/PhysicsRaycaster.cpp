/*
 * Finds the 3D object under a screen point. Enabled raycasters keep themselves in a shared
 * ActiveSet; RaycastAny orders them by camera depth and asks each one's Raycast until something is
 * hit.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/Camera.h"

namespace engine {

REGISTER_COMPONENT(PhysicsRaycaster);

void PhysicsRaycaster::Configure(ConfigReader& r) {
    r.Field("eventMask", eventMask);
    r.Field("maxDistance", maxDistance);
    // Written as a negation so that NaN is refused too.
    if (!(maxDistance > 0)) r.Fail("maxDistance", "must be above 0");
}

PhysicsRaycaster::~PhysicsRaycaster() {
    // Covers destruction without a preceding OnDisable, which would leave a dangling pointer in
    // the set.
    ActiveSet<PhysicsRaycaster>::Remove(this);
}

void PhysicsRaycaster::OnEnable() {
    ActiveSet<PhysicsRaycaster>::Add(this);
}

void PhysicsRaycaster::OnDisable() {
    ActiveSet<PhysicsRaycaster>::Remove(this);
}

GameObject* PhysicsRaycaster::Raycast(const Vector2& screen) const {
    const Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera || !camera->isActiveAndEnabled()) return nullptr;
    // The camera counts pixels from the bottom.
    const Ray ray =
        camera->ScreenPointToRay({screen.x, static_cast<float>(Camera::ScreenHeight()) - screen.y, 0});
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, maxDistance, eventMask,
                          QueryTriggerInteraction::Ignore))
        return nullptr;
    return hit.gameObject;
}

GameObject* PhysicsRaycaster::RaycastAny(const Vector2& screen) {
    std::vector<PhysicsRaycaster*> order = ActiveSet<PhysicsRaycaster>::All();
    // Highest depth first, on a copy of the set; a missing camera counts as depth 0. Depths 0, 5,
    // 0 are asked as 5, then the two zeros in their existing order.
    std::stable_sort(order.begin(), order.end(), [](const PhysicsRaycaster* a, const PhysicsRaycaster* b) {
        const Camera* ca = a->gameObject().GetComponent<Camera>();
        const Camera* cb = b->gameObject().GetComponent<Camera>();
        return (ca ? ca->depth : 0) > (cb ? cb->depth : 0);
    });
    // The first hit wins, even when a later camera would hit something nearer.
    for (const PhysicsRaycaster* r : order)
        if (GameObject* hit = r->Raycast(screen)) return hit;
    return nullptr;
}

}  // namespace engine
