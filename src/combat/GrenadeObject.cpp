/*
 * Counts down a thrown grenade's fuse and sets off the ExplosiveObject on the same object through
 * its ordinary damage path.
 */
#include "combat/GrenadeObject.h"

#include "combat/ExplosiveObject.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

REGISTER_COMPONENT(GrenadeObject);

void GrenadeObject::Configure(ConfigReader& r) {
    r.Field("fuseTimeAmt", fuseTimeAmt);
    if (fuseTimeAmt < 0) r.Fail("fuseTimeAmt", "must not be negative");
}

void GrenadeObject::Awake() {
    explosive_ = gameObject().GetComponent<ExplosiveObject>();
    body_ = gameObject().GetComponent<Rigidbody>();
}

void GrenadeObject::OnEnable() {
    // Restarts the fuse each time the pooled grenade is activated.
    startTime = Time::time();
}

void GrenadeObject::Update() {
    if (!explosive_ || explosive_->detonated) return;
    // One point more than the remaining hit points is enough to use them up, whatever they are.
    // The fuse length is read every frame, so a value set after activation still counts.
    if (Time::time() > startTime + fuseTimeAmt) explosive_->ApplyDamage(explosive_->hitPoints + 1);
}

void GrenadeObject::OnCollisionEnter(const Collision& collision) {
    if (!body_ || !collision.gameObject) return;
    if (collision.gameObject->layer() == LayerTable::kDefaultLayer) body_->SetVelocity(Vector3(0));
}
