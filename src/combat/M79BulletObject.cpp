/*
 * Flies a launcher shell until its sweep meets a target, sets off the explosive there, and returns
 * the shell to its pool after a delay. Update does the sweeping and steering, HitTarget performs
 * the impact, and ReturnRoutine ends the flight. The hit flag ties them together: once it is set,
 * Update and HitTarget do nothing until OnEnable clears it for the next launch.
 */
#include "combat/M79BulletObject.h"

#include "combat/ExplosiveObject.h"
#include "combat/GameLayers.h"
#include "combat/ObjectPool.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

REGISTER_COMPONENT(M79BulletObject);

void M79BulletObject::Configure(ConfigReader& r) {
    r.Field("damageSphere", damageSphere);
    r.Field("hitCheckDist", hitCheckDist);
    r.Field("rayMask", rayMask);
    r.Field("waitDuration", waitDuration);
    // Must name the pool the shell was spawned from; RecyclePooledObj leaves an object it does not
    // find in that pool active and only logs a warning.
    r.Field("objectPoolIndex", objectPoolIndex);
    r.Field("damage", damage);
    r.Field("force", force);
    if (damageSphere <= 0) r.Fail("damageSphere", "must be above 0");
    if (hitCheckDist <= 0) r.Fail("hitCheckDist", "must be above 0");
}

void M79BulletObject::Awake() {
    explosive_ = gameObject().GetComponent<ExplosiveObject>();
    body_ = gameObject().GetComponent<Rigidbody>();
}

void M79BulletObject::OnEnable() {
    hit = false;
    hitCol = nullptr;
    // Holds the launch time until HitTarget overwrites it with the time of impact.
    hitTime = Time::time();
    if (ObjectPool::instance) transform().SetParent(&ObjectPool::instance->transform(), true);
}

void M79BulletObject::Update() {
    if (hit) return;
    const Vector3 forward = transform().Forward();
    RaycastHit sweep;
    // With the default hitCheckDist of 0.4 the sweep reaches 1.6 units ahead, along the facing set
    // by the previous frame's velocity.
    if (Physics::SphereCast(transform().GetPosition(), damageSphere, forward, sweep, 4 * hitCheckDist,
                            rayMask, QueryTriggerInteraction::Ignore)) {
        HitTarget(sweep.collider, sweep.point);
        // HitTarget may have refused the collider, in which case the shell flies on and still
        // turns below.
        if (hit) return;
    }
    if (body_) {
        const Vector3 v = body_->velocity();
        // A velocity near zero has no usable direction and cannot be normalized, so the last
        // facing is kept.
        if (glm::length(v) > 0.01f) transform().SetRotation(math::LookRotation(glm::normalize(v)));
    }
}

void M79BulletObject::HitTarget(Collider* col, const Vector3& point) {
    if (hit || !col) return;
    GameObject& other = col->gameObject();
    // Never against the shooter's own body or a shell fired just before.
    if (other.CompareTag(GameLayers::kPlayerTag) || other.layer() == GameLayers::Get().player) return;
    if (other.GetComponentInParent<M79BulletObject>()) return;
    hitCol = col;
    // The sweep hits ahead of the shell, so it is moved to the contact point before the explosive
    // goes off.
    transform().SetPosition(point);
    if (body_) {
        body_->SetVelocity(Vector3(0));
        body_->SetKinematic(true);
    }
    hitTime = Time::time();
    // Set before the explosive is triggered, so a call that comes back here during the blast
    // returns at once.
    hit = true;
    // One point more than the explosive has left, so 100 hit points receive 101.
    if (explosive_) explosive_->ApplyDamage(explosive_->hitPoints + 1);
    StartRoutine(ReturnRoutine());
}

Routine M79BulletObject::ReturnRoutine() {
    co_await WaitSeconds(waitDuration);
    // Undoes the freeze from HitTarget, since the same body has to fly again on its next launch.
    if (body_) body_->SetKinematic(false);
    if (ObjectPool::instance)
        ObjectPool::instance->RecyclePooledObj(objectPoolIndex, &gameObject());
    else
        gameObject().SetActive(false);
}
