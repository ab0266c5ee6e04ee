#pragma once

#include <vector>

#include "combat/GameLayers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}
class HealthScript;

// The blast of a bot's grenade, credited to its thrower (`targetId`). On its first frame every
// solid collider within explosionRadius whose line from the centre is clear on `layerMask` is
// processed once: the player takes the flat `damage` (the side filter of the player's health
// decides), a bot's hit box takes it through HitBox.Damage (so each hit box in reach counts,
// times its multiplier) or, with shouldDoSingleHitboxDamage, once per bot with no side check and
// no kill report; rigid bodies are pushed with explosionPower and upwardsPower. The object is
// removed explosionTime seconds after it appeared. The visual is pool kEffectPool.
class BotExplosion : public engine::Component {
public:
    static constexpr int kEffectPool = 9;
    static constexpr float kSightLift = 0.15f;
    static constexpr float kSightTolerance = 0.25f;

    float explosionRadius = 5;
    float explosionPower = 10;
    float upwardsPower = 1;
    float damage = 40;
    // Line-of-sight blockers (the walls, GameLayers::wallMask, by default).
    int layerMask = GameLayers::Get().wallMask;
    float explosionTime = 3;
    bool shouldDoSingleHitboxDamage = false;
    int targetId = -1;

    // Fields: explosionRadius, explosionPower, upwardsPower, damage, layerMask, explosionTime,
    // shouldDoSingleHitboxDamage.
    void Configure(engine::ConfigReader& reader) override;
    void Start() override;

    // Runs the blast at the object's position (Start does it once).
    void Explode();
    bool exploded() const { return exploded_; }

private:
    bool InSight(const engine::Collider& col, const engine::Vector3& centre) const;

    bool exploded_ = false;
};
