/*
 * Blows up a character on request of the AI system and harms what stands around it. Awake installs
 * one shared hook, which finds the component belonging to the requesting agent and calls
 * PlayExplosion. That starts a single delayed Blast, which plays the effect and sound, then
 * damages and pushes each collider found according to its layer. At the end the exploding body
 * takes its remaining hit points as damage, if it has any left.
 */
#include "combat/ZombieExplosion.h"

#include "combat/CharacterDamage.h"
#include "combat/CombatSound.h"
#include "combat/ExplosiveObject.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/HitBox.h"
#include "combat/LocationDamage.h"
#include "combat/ObjectPool.h"
#include "engine/ai/AIAgent.h"
#include "engine/ai/AISystem.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

REGISTER_COMPONENT(ZombieExplosion);

void ZombieExplosion::Configure(ConfigReader& r) {
    r.Field("explosionDamage", explosionDamage);
    r.Field("damageDelay", damageDelay);
    r.Field("blastForce", blastForce);
    r.Field("radius", radius);
    r.Field("blastMask", blastMask);
    AudioClipLibrary::Field(r, "bombClip", bombClip);
    if (radius <= 0) r.Fail("radius", "must be above 0");
}

void ZombieExplosion::Awake() {
    AISystem& ai = AISystem::Get();
    // The first instance to wake sets the hook for all. The lambda captures nothing, so it does
    // not depend on that instance staying alive.
    if (ai.hooks.blast) return;
    ai.hooks.blast = [](const BlastRequest& request) {
        if (!request.agent) return;
        if (auto* blast = request.agent->gameObject().GetComponentInParent<ZombieExplosion>())
            blast->PlayExplosion();
    };
}

void ZombieExplosion::PlayExplosion() {
    // Nothing here clears the flag, so repeated requests, even during the delay, still give one
    // blast.
    if (detonated) return;
    detonated = true;
    StartRoutine(BlastRoutine());
}

Routine ZombieExplosion::BlastRoutine() {
    co_await WaitSeconds(damageDelay);
    Blast();
}

void ZombieExplosion::Blast() {
    // Read after the delay, so the blast happens where the body is by then, not where it was asked
    // for.
    explosePosition = transform().GetPosition();
    if (ObjectPool::instance)
        ObjectPool::instance->SpawnPooledObj(kEffectPool, explosePosition, Quaternion(1, 0, 0, 0));
    CombatSound::PlayAt(bombClip, explosePosition, 1);
    Transform& self = transform();
    const GameLayers& layers = GameLayers::Get();
    for (Collider* col :
         Physics::OverlapSphere(explosePosition, radius, blastMask, QueryTriggerInteraction::Ignore)) {
        // Damage dealt earlier in this loop may remove an object whose collider comes later in the
        // list.
        if (!col || col->isTrigger() || !col->IsAlive()) continue;
        GameObject& target = col->gameObject();
        if (target.transform().IsChildOf(&self)) continue;
        // The distance runs to the target's origin, not to the nearest point of its collider.
        const float amount = ExplosiveObject::FalloffDamage(
            explosionDamage, math::Distance(explosePosition, target.transform().GetPosition()), radius);
        // Skips the push as well as the damage, so things at the weak edge of the blast stay put.
        if (amount < 1) continue;
        const int layer = target.layer();
        if (layer == layers.player) {
            if (auto* player = target.GetComponent<FPSPlayer>())
                player->ApplyDamage(amount, -1, nullptr, false, KillType::ShotGun);
        } else if (layer == layers.characters) {
            if (auto* zombie = target.GetComponent<CharacterDamage>())
                zombie->ApplyDamage(amount, Vector3(0), explosePosition, &self, false, true, nullptr, 0);
            if (auto* location = target.GetComponent<LocationDamage>())
                location->ApplyDamage(amount, Vector3(0), explosePosition, &self, false, true);
        } else if (layer == LayerTable::kDefaultLayer) {
            ExplosiveObject::DamageProp(*col, amount);
        }
        // Reached for every layer in the mask: an object on none of the three layers above takes
        // no damage but is still pushed.
        ExplosiveObject::PushBody(*col, blastForce, explosePosition, radius);
    }
    // One that blew itself up on its prey goes with its blast (a killed one is dead already):
    // left standing, it stayed an enemy that never moved again and a mission could not end.
    if (auto* body = gameObject().GetComponent<CharacterDamage>(); body && body->hitPoints > 0)
        body->ApplyDamage(body->hitPoints, Vector3(0), explosePosition, nullptr, false, true, nullptr, 0);
}
