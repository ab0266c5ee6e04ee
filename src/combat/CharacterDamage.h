#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
class ZombieAI;
}  // namespace engine

// The health of one zombie, on its root next to its ZombieAI (optional) and the LocationDamage
// colliders that pass hits on to it.
//
// Death (hitPoints reaching 0; the value is clamped there and later damage is ignored): onDie
// runs, the zombie falls silent, a player's kill may start slow motion (sloMoDeathChance, raised
// to 1 while one enemy is left in a mission), the body goes down and the kill is counted for the
// match and the daily tasks. The body goes down as a plain death (deadReplacement swapped in,
// when set, with the death sound) or, when the AI topples it or the model has ragdoll bodies,
// as the ragdoll death: pushed by the blow, and an exploding zombie (needBlast) detonates 1.3 s
// into it through the AI's blast hook. The AI leaves the NPC registry either way, which is what
// the mission counts (see CombatHooks).
class CharacterDamage : public engine::Component {
public:
    static constexpr float kHurtSeconds = 1.5f;
    static constexpr float kBlastDelay = 1.3f;

    float hitPoints = 100;
    float initialHitPoints = 100;
    bool isGetHurt = false;
    float sloMoDeathChance = 0;
    float sloMoDeathTime = 0.9f;
    engine::AudioClipPtr hurtSound;
    engine::AudioClipPtr dieSound;
    // Called at death, in order.
    std::vector<std::function<void()>> onDie;
    // Objects the template hides at death (a held weapon, glowing eyes, a gas cloud).
    std::vector<engine::GameObject*> hideOnDie;
    // Template of the dead body that replaces the zombie in a plain death (optional).
    std::string deadReplacement;
    // The ragdoll's bodies; empty for models that only topple.
    std::vector<engine::Rigidbody*> bodies;

    // Where and how the last damage came.
    engine::Vector3 attackerPosition{0, 0, 0};
    engine::Vector3 attackDirection{0, 0, 0};
    bool lastHitWasExplosion = false;
    float timeLastAttacked = -1;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Update() override;

    // `attacker` may be null; `hitBody` is the rigid body struck (may be null).
    void ApplyDamage(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion, engine::Rigidbody* hitBody,
                     float bodyForce);
    // The health bonus at spawn: hitPoints += hp, and that becomes the full health.
    void UpdateAddHP(float hp);
    // Health left in percent of the full health, never below 0.
    float GetNowHpPercent() const;

    bool isDead() const { return hitPoints <= 0; }
    engine::ZombieAI* ai();

private:
    void Die(bool isPlayer, engine::Rigidbody* hitBody, float bodyForce);
    void PlainDeath();
    void RagdollDeath(engine::Rigidbody* hitBody, float bodyForce);
    engine::Routine HurtRoutine();
    engine::Routine BlastRoutine();

    engine::ZombieAI* ai_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::RoutineId hurtRoutine_;
    double hurtUntil_ = 0;
};
