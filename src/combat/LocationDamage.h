#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CharacterDamage;
namespace engine {
class Rigidbody;
}

// One hit location of a zombie (head, body, limbs). The player's damage is multiplied by
// damageMultiplier (others' damage passes unmultiplied) and handed to the zombie's
// CharacterDamage with this location's rigid body and damageForce. A location with a head-shot
// clip announces once when its hit (not a blast) kills the zombie: the clip, maybe slow motion
// (sloMoKillChance), and the HUD's head-shot notice.
//
// The multiplier and the clip come from the HitBoxInfo on the same object when there is one
// and none is configured here; the zombie's CharacterDamage is found among the parents.
class LocationDamage : public engine::Component {
public:
    float damageMultiplier = 1;
    float damageForce = 2.75f;
    engine::AudioClipPtr headShot;
    bool headShotState = false;
    float sloMoKillChance = 0;
    float sloMoTime = 0.9f;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    void ApplyDamage(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion);

    CharacterDamage* character() const { return character_; }

private:
    CharacterDamage* character_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    bool configuredMultiplier_ = false;
    bool configuredClip_ = false;
};
