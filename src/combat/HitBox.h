#pragma once

#include "combat/KillType.h"
#include "engine/core/Component.h"

class HealthScript;

// One damage zone of a bot (head, body, limbs): a collider whose hits reach the bot's
// HealthScript multiplied by damageMultiplyer; exactly 3 marks the head. The multiplier comes
// from the HitBoxInfo on the same object when there is one and none is configured here.
// myScript is the bot's HealthScript, found among the parents when not set; a hit box without
// one ignores damage.
class HitBox : public engine::Component {
public:
    static constexpr float kHeadMultiplier = 3.0f;
    // Seconds a hit counts as recent damage.
    static constexpr float kRecentSeconds = 1.f;

    float damageMultiplyer = 1;
    HealthScript* myScript = nullptr;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    // `targetId` is the attacker's combatant id.
    void Damage(float damage, int targetId, KillType killType);

    // Damage this box passed on within the last kRecentSeconds.
    float RecentDamage() const;

private:
    bool configuredMultiplier_ = false;
    float recentDamage_ = 0;
    double recentSince_ = -1e9;
};
