/*
 * Turns accumulated damage into one delayed blast, then recycles or removes the object.
 * ApplyDamage starts DetonateRoutine, which waits, calls Blast, lets the sound finish and ends in
 * ReturnToPool or FinishScene. Blast hides the renderers and disables the object's colliders, so
 * ReturnToPool has to undo both along with the flags and the health. The position stored by Blast
 * is used again when FinishScene throws the debris.
 */
#include "combat/ExplosiveObject.h"

#include "combat/CharacterDamage.h"
#include "combat/CombatSound.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/HitBox.h"
#include "combat/LocationDamage.h"
#include "combat/ObjectPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

REGISTER_COMPONENT(ExplosiveObject);

void ExplosiveObject::Configure(ConfigReader& r) {
    r.Field("hitPoints", hitPoints);
    r.Field("explosionDamage", explosionDamage);
    r.Field("damageDelay", damageDelay);
    r.Field("blastForce", blastForce);
    r.Field("radius", radius);
    r.Field("blastMask", blastMask);
    r.Field("obstructionMask", obstructionMask);
    r.Field("objectPoolIndex", objectPoolIndex);
    if (radius <= 0) r.Fail("radius", "must be above 0");
    if (damageDelay < 0) r.Fail("damageDelay", "must not be negative");
    if (objectPoolIndex < 0) r.Fail("objectPoolIndex", "must not be negative");
}

void ExplosiveObject::Awake() {
    // Kept so that ReturnToPool can restore the health this object started with.
    initialHitPoints = hitPoints;
    sound_ = gameObject().GetComponent<AudioSource>();
}

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (hitPoints > 0 || detonated) return;
    // Set before the routine starts: hits during the delay still lower hitPoints but cannot start
    // a second detonation. It also stops two explosives in reach of each other from setting each
    // other off endlessly.
    detonated = true;
    StartRoutine(DetonateRoutine());
}

float ExplosiveObject::FalloffDamage(float explosionDamage, float d, float radius) {
    // With explosionDamage 200 and radius 7, d = 3.5 gives 100. A large collider can touch the
    // sphere while its object's position lies beyond the radius; the clamp then gives 0 instead of
    // a negative amount, which would add health.
    return explosionDamage * math::Clamp01(1.f - d / radius);
}

void ExplosiveObject::PushBody(Collider& col, float blastForce, const Vector3& centre, float radius) {
    Rigidbody* body = col.attachedRigidbody();
    if (!body || body->isKinematic()) return;
    // An impulse is divided by the body's mass, so multiplying by the mass gives light and heavy
    // bodies the same change of speed.
    body->AddExplosionForce(blastForce * body->mass(), centre, radius, kUpwardsModifier, ForceMode::Impulse);
}

bool ExplosiveObject::DamageProp(Collider& col, float amount) {
    if (auto* other = col.gameObject().GetComponent<ExplosiveObject>()) {
        other->ApplyDamage(amount);
        return true;
    }
    return false;
}

Routine ExplosiveObject::DetonateRoutine() {
    // Chained explosives wait here too: with a delay of 0.2, a barrel set off by this blast
    // follows about 0.2 s later.
    co_await WaitSeconds(damageDelay);
    Blast();
    // The object lingers while its blast is still heard, then goes away.
    while (sound_ && sound_->isPlaying()) co_await WaitSeconds(0.2);
    if (objectPoolIndex != 0)
        ReturnToPool();
    else
        FinishScene();
}

void ExplosiveObject::Blast() {
    explosePosition = transform().GetPosition();
    if (ObjectPool::instance)
        ObjectPool::instance->SpawnPooledObj(kEffectPool, explosePosition, Quaternion(1, 0, 0, 0));
    // Only the renderers go now, since the object must live on for its sound and for the rest of
    // the routine.
    ShowRenderers(false);
    if (sound_ && sound_->clip) {
        // The pitch range follows the time scale: at half speed it is 0.375 to 0.5.
        sound_->pitch = Random::Range(0.75f * Time::timeScale(), Time::timeScale());
        // With sound off the clip still plays at volume 0, so the wait on isPlaying works the same
        // either way.
        sound_->volume = CombatSound::SoundOn() ? 1.f : 0.f;
        sound_->Play();
        audioPlayed = true;
    }

    const GameLayers& layers = GameLayers::Get();
    for (Collider* col :
         Physics::OverlapSphere(explosePosition, radius, blastMask, QueryTriggerInteraction::Ignore)) {
        // The list was gathered before any damage was dealt, and an earlier hit in this loop can
        // destroy objects, as a zombie's plain death does.
        if (!col || col->isTrigger() || !col->IsAlive()) continue;
        GameObject& target = col->gameObject();
        explosionDamageAmt = FalloffDamage(
            explosionDamage, math::Distance(explosePosition, target.transform().GetPosition()), radius);
        // This skips the push as well as the damage. With 200 damage and radius 7 it applies
        // beyond about d = 6.965.
        if (explosionDamageAmt < 1) continue;
        const int layer = target.layer();
        if (layer == layers.characters) {
            // The zero direction, null body and zero force mean a fatal hit adds no ragdoll
            // impulse of its own; the push is left to PushBody below.
            if (auto* zombie = target.GetComponent<CharacterDamage>())
                zombie->ApplyDamage(explosionDamageAmt, Vector3(0), explosePosition, &transform(), true, true,
                                    nullptr, 0);
            if (auto* location = target.GetComponent<LocationDamage>())
                location->ApplyDamage(explosionDamageAmt, Vector3(0), explosePosition, &transform(), true,
                                      true);
            if (auto* box = target.GetComponent<HitBox>())
                box->Damage(explosionDamageAmt, 0, KillType::Grenda);
        } else if (layer == layers.player) {
            if (auto* player = target.GetComponent<FPSPlayer>())
                player->ApplyDamage(explosionDamageAmt, -1, nullptr, false, KillType::ShotGun);
        } else if (layer == LayerTable::kDefaultLayer) {
            // The explosive's own collider can turn up here; detonated is already set, so the hit
            // has no further effect.
            DamageProp(*col, explosionDamageAmt);
        }
        // The push follows the damage because a fatal hit can release ragdoll bodies that PushBody
        // would skip while they are kinematic.
        PushBody(*col, blastForce, explosePosition, radius);
    }

    // Keeps the hidden object from blocking anything while its sound plays out.
    for (Collider* own : gameObject().GetComponents<Collider>()) own->SetEnabled(false);
}

void ExplosiveObject::ShowRenderers(bool shown) {
    if (!shown) {
        hidden_.clear();
        // Only renderers that were enabled are remembered, so restoring does not reveal parts that
        // were already hidden.
        for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>())
            if (r->enabled()) {
                r->SetEnabled(false);
                hidden_.push_back(r);
            }
        return;
    }
    for (MeshRenderer* r : hidden_)
        if (r->IsAlive()) r->SetEnabled(true);
    hidden_.clear();
}

void ExplosiveObject::ReturnToPool() {
    // Everything is reset before the handover, so the next user of the object finds it visible,
    // solid and ready to detonate again.
    hitPoints = initialHitPoints;
    detonated = false;
    audioPlayed = false;
    ShowRenderers(true);
    for (Collider* own : gameObject().GetComponents<Collider>()) own->SetEnabled(true);
    if (ObjectPool::instance)
        ObjectPool::instance->RecyclePooledObj(objectPoolIndex, &gameObject());
    else
        gameObject().SetActive(false);
}

void ExplosiveObject::FinishScene() {
    if (Transform* debris = transform().Find("Debris")) {
        std::vector<Transform*> pieces = debris->Children();
        for (Transform* piece : pieces) {
            // Pieces are detached so that destroying this object does not take them along.
            piece->SetParent(nullptr, true);
            GameObject& go = piece->gameObject();
            go.tag = GameLayers::kUsableTag;
            go.SetActive(true);
            // Must come before the push, since PushBody ignores kinematic bodies.
            if (auto* body = go.GetComponent<Rigidbody>()) body->SetKinematic(false);
            if (auto* col = go.GetComponent<Collider>()) PushBody(*col, blastForce, explosePosition, radius);
        }
    }
    engine::Destroy(&gameObject());
}
