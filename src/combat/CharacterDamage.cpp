/*
 * Takes the hits on a zombie and leads it through hurt reactions to a single death. ApplyDamage
 * tells the AI who attacked, lowers the health and either plays the hurt reaction or calls Die,
 * which runs the listeners, picks the ragdoll or the plain death and counts the kill. The hurt
 * flag and the delayed blast run as routines beside this, sharing hurtUntil_ and ai_ with the
 * direct calls.
 */
#include "combat/CharacterDamage.h"

#include <algorithm>

#include "combat/CombatHooks.h"
#include "combat/CombatSound.h"
#include "combat/FPSPlayer.h"
#include "combat/MatchLink.h"
#include "engine/ai/AIHooks.h"
#include "engine/ai/AISystem.h"
#include "engine/ai/TargetRecord.h"
#include "engine/ai/ZombieAI.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/services/TaskManager.h"

using namespace engine;

REGISTER_COMPONENT(CharacterDamage);

void CharacterDamage::Configure(ConfigReader& r) {
    r.Field("hitPoints", hitPoints);
    // Full health follows hitPoints unless the template sets its own: hitPoints 250 alone gives
    // 250 of 250.
    initialHitPoints = hitPoints;
    r.Field("initialHitPoints", initialHitPoints);
    r.Field("sloMoDeathChance", sloMoDeathChance);
    r.Field("sloMoDeathTime", sloMoDeathTime);
    AudioClipLibrary::Field(r, "hurtSound", hurtSound);
    AudioClipLibrary::Field(r, "dieSound", dieSound);
    r.Reference("hideOnDie", hideOnDie);
    r.Field("deadReplacement", deadReplacement);
    r.Reference("bodies", bodies);
    if (!(hitPoints > 0)) r.Fail("hitPoints", "must be positive");
    if (!(initialHitPoints > 0)) r.Fail("initialHitPoints", "must be positive");
    if (sloMoDeathChance < 0 || sloMoDeathChance > 1) r.Fail("sloMoDeathChance", "must be in 0..1");
}

ZombieAI* CharacterDamage::ai() {
    // Looked up when needed: the AI may join the body after this component woke.
    if (!ai_) ai_ = gameObject().GetComponent<ZombieAI>();
    return ai_;
}

void CharacterDamage::Awake() {
    animator_ = gameObject().GetComponentInChildren<Animator>(true);
    CombatHooks::Ensure();
}

void CharacterDamage::UpdateAddHP(float hp) {
    hitPoints += hp;
    // The current sum becomes the full health, not the old full value plus the bonus: 60 of 100
    // with hp 50 ends as 110 of 110, which reads as 100 percent.
    initialHitPoints = hitPoints;
}

float CharacterDamage::GetNowHpPercent() const {
    if (initialHitPoints <= 0) return 0;
    return std::max(0.f, hitPoints / initialHitPoints * 100.f);
}

void CharacterDamage::ApplyDamage(float damage, const Vector3& attackDir, const Vector3& attackerPos,
                                  Transform* attacker, bool isPlayer, bool isExplosion, Rigidbody* hitBody,
                                  float bodyForce) {
    // This early return also keeps Die from running a second time for the same zombie.
    if (hitPoints <= 0) return;
    // The AI is told before the health drops, so it learns of the attacker even from a fatal hit.
    // An attacker with no TargetRecord on itself or a parent goes unreported.
    if (ZombieAI* zombie = ai(); zombie && attacker)
        if (auto* record = attacker->gameObject().GetComponentInParent<TargetRecord>())
            zombie->OnDamage(record);

    hitPoints -= damage;
    if (hitPoints <= 0) hitPoints = 0;
    const bool alive = hitPoints > 0;
    if (alive && isPlayer) {
        isGetHurt = true;
        hurtUntil_ = Time::timeAsDouble() + kHurtSeconds;
        // A hit during a running routine only moves hurtUntil_ forward; starting another would let
        // two routines clear the same flag.
        if (!IsRoutineRunning(hurtRoutine_)) hurtRoutine_ = StartRoutine(HurtRoutine());
    }
    // Stored before Die is called, because RagdollDeath takes its push direction from
    // attackDirection.
    attackerPosition = attackerPos;
    attackDirection = attackDir;
    lastHitWasExplosion = isExplosion;
    timeLastAttacked = Time::time();

    if (alive) {
        if (animator_) animator_->SetTrigger("Hurt");
        CombatSound::PlayAt(hurtSound, transform().GetPosition(), 1);
        return;
    }
    Die(isPlayer, hitBody, bodyForce);
}

void CharacterDamage::Die(bool isPlayer, Rigidbody* hitBody, float bodyForce) {
    isGetHurt = false;
    // Listeners run while the zombie still has its visible parts and its object; PlainDeath may
    // destroy it further down.
    for (auto& listener : onDie)
        if (listener) listener();
    for (GameObject* g : hideOnDie)
        if (g) g->SetActive(false);
    // The zombie's groans come from its own sources.
    for (AudioSource* voice : gameObject().GetComponentsInChildren<AudioSource>()) voice->Stop();
    if (isPlayer && Random::value() <= sloMoDeathChance)
        if (FPSPlayer* player = GameObject::FindObjectOfType<FPSPlayer>())
            player->ActivateBulletTime(sloMoDeathTime);

    // A single entry in bodies does not make a ragdoll: with one body and fallOnDeath unset, the
    // plain death runs. Both death paths read ai_ directly and rely on ai() having filled it.
    const bool topples = ai() && ai_->fallOnDeath;
    if (bodies.size() > 1 || topples)
        RagdollDeath(hitBody, bodyForce);
    else
        PlainDeath();

    MatchLink::CountKill();
    TaskManager::Count(TaskType::KillCount);
}

void CharacterDamage::RagdollDeath(Rigidbody* hitBody, float bodyForce) {
    CombatSound::PlayAt(dieSound, transform().GetPosition(), 1);
    const bool blast = ai_ && ai_->needBlast;
    if (ai_) ai_->Kill();
    for (Rigidbody* body : bodies) {
        if (!body) continue;
        // Forces do not move a kinematic body, so each one is released before any impulse. Only
        // the struck body is pushed, and a null hitBody leaves the ragdoll to fall by itself.
        body->SetKinematic(false);
        if (body == hitBody && bodyForce > 0 && !blast)
            body->AddForce(attackDirection * bodyForce, ForceMode::Impulse);
    }
    if (blast) {
        if (animator_) animator_->SetBool("Die", true);
        StartRoutine(BlastRoutine());
    }
}

void CharacterDamage::PlainDeath() {
    CombatSound::PlayAt(dieSound, transform().GetPosition(), 1);
    if (ai_) ai_->Kill();
    // With no replacement the zombie's own object stays in the scene; otherwise the new body takes
    // over its position and rotation.
    if (deadReplacement.empty()) return;
    Instantiate(deadReplacement, transform().GetPosition(), transform().GetRotation());
    engine::Destroy(&gameObject());
}

Routine CharacterDamage::BlastRoutine() {
    co_await WaitSeconds(kBlastDelay);
    // The hook and the position are both read after the wait, so the blast goes off where the
    // object is by then, and nothing happens if no hook is installed at that moment.
    AISystem* system = AISystem::Find();
    if (!system || !system->hooks.blast) co_return;
    BlastRequest request;
    request.agent = ai_;
    request.position = transform().GetPosition();
    system->hooks.blast(request);
}

// The end time is checked again after every wait because new hits can extend it: with hits at 0 s
// and 1 s, the first wait ends at 1.5 s, a second one runs to 2.5 s, and only then is the flag
// cleared.
Routine CharacterDamage::HurtRoutine() {
    while (Time::timeAsDouble() < hurtUntil_) co_await WaitSeconds(hurtUntil_ - Time::timeAsDouble());
    isGetHurt = false;
}

void CharacterDamage::Update() {
    // The last enemy of a mission always goes down in slow motion.
    if (hitPoints > 0 && MatchLink::IsMission() && MatchLink::RemainingEnemies() == 1) sloMoDeathChance = 1;
}
