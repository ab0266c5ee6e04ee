#pragma once

#include "combat/WeaponProjectile.h"
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}
class ExplosiveObject;

// A thrown hand grenade (pooled). It sets off its ExplosiveObject once `fuseTimeAmt` seconds
// have passed since it became active, and stops dead on the first touch of world geometry
// (layer 0), so it lies where it lands. The thrower sets fuseTimeAmt at launch.
class GrenadeObject : public engine::Component, public WeaponProjectile {
public:
    float fuseTimeAmt = 2.2f;
    float startTime = 0;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void SetFuseTime(float fuse) override { fuseTimeAmt = fuse; }
    // The blast is the explosive's own.
    void SetLaunchDamage(float) override {}

private:
    ExplosiveObject* explosive_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};
