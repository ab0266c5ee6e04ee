#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

// The blast of an exploding zombie (on its root). PlayExplosion starts it once: damageDelay
// later every solid collider within `radius` on blastMask, except the zombie's own, takes
// explosionDamage x (1 - d / radius), amounts below 1 skipped: the player with no attacker,
// other zombies and bots without credit to the player and without location multipliers, props
// and rigid bodies as any blast does.
//
// A zombie that blows up on its prey dies by its own blast.
//
// The zombie's death asks the AI's blast hook to go off; the first ZombieExplosion to wake
// installs that hook for the world (when nobody else has) and it finds the agent's component.
class ZombieExplosion : public engine::Component {
public:
    static constexpr int kEffectPool = 10;

    float explosionDamage = 200;
    float damageDelay = 0.2f;
    float blastForce = 15;
    float radius = 7;
    int blastMask = engine::LayerMask::kEverything;
    engine::AudioClipPtr bombClip;
    bool detonated = false;
    engine::Vector3 explosePosition{0, 0, 0};

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    void PlayExplosion();

private:
    engine::Routine BlastRoutine();
    void Blast();
};
