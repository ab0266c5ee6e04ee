/*
 * Waits a moment after creation, then holds the body upright and turns the object by time. Awake
 * stores the start time that Update measures the wait from.
 */
#include "combat/RotateWeapon.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

REGISTER_COMPONENT(RotateWeapon);

void RotateWeapon::Configure(ConfigReader& r) {
    r.Field("speed", speed);
}

void RotateWeapon::Awake() {
    body_ = gameObject().GetComponent<Rigidbody>();
    created_ = Time::time();
}

void RotateWeapon::Update() {
    if (!spinning_) {
        if (Time::time() - created_ < kSettleSeconds) return;
        spinning_ = true;
        // Read after the wait, so the turn goes on from the direction the object has by then.
        baseYaw_ = transform().GetLocalEulerAngles().y;
        if (body_)
            body_->SetConstraints(RigidbodyConstraints::FreezePositionX |
                                  RigidbodyConstraints::FreezePositionZ |
                                  RigidbodyConstraints::FreezeRotation);
    }
    spinTime_ += Time::deltaTime();
    // At 90 degrees per second, half a second adds 45. Setting the other two angles to 0 stands a
    // tilted object upright.
    transform().SetLocalEulerAngles({0, baseYaw_ + spinTime_ * speed, 0});
}
