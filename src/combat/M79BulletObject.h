#pragma once

#include "combat/WeaponProjectile.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class ExplosiveObject;

// A launcher shell (pooled, with an ExplosiveObject on the same object). Each frame before the
// impact it sweeps a small sphere ahead along its forward axis (4 x hitCheckDist) and turns to
// face its velocity; the first hit that is neither the player's own capsule nor another shell
// sets off its explosive there. waitDuration seconds after the impact it goes back to its pool.
class M79BulletObject : public engine::Component, public WeaponProjectile {
public:
    float damageSphere = 0.05f;
    float hitCheckDist = 0.4f;
    int rayMask = ~(1 << 2);
    float waitDuration = 5;
    int objectPoolIndex = 18;
    bool hit = false;
    float hitTime = 0;
    engine::Collider* hitCol = nullptr;
    // Kept for content; the blast values are the explosive's.
    float damage = 50;
    float force = 8;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void SetFuseTime(float) override {}
    void SetLaunchDamage(float launchDamage) override { damage = launchDamage; }

    // Detonates at the swept hit of `col` at `point`.
    void HitTarget(engine::Collider* col, const engine::Vector3& point);

private:
    engine::Routine ReturnRoutine();

    ExplosiveObject* explosive_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};
