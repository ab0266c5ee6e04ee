/*
 * Forwards a hit on one body part to the CharacterDamage found above it and announces the hit if
 * it was a killing head shot. Awake relies on the flags Configure leaves behind, filling from
 * HitBoxInfo only what was not configured. ApplyDamage compares the target's state before and
 * after the forwarded damage, and headShotState limits the announcement to one.
 */
#include "combat/LocationDamage.h"

#include "combat/CharacterDamage.h"
#include "combat/CombatHud.h"
#include "combat/CombatSound.h"
#include "combat/FPSPlayer.h"
#include "combat/HitBoxInfo.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

REGISTER_COMPONENT(LocationDamage);

void LocationDamage::Configure(ConfigReader& r) {
    // Presence is remembered rather than the value, because a configured 1 looks the same as the
    // default.
    configuredMultiplier_ = r.Has("damageMultiplier");
    configuredClip_ = r.Has("headShot");
    r.Field("damageMultiplier", damageMultiplier);
    r.Field("damageForce", damageForce);
    AudioClipLibrary::Field(r, "headShot", headShot);
    r.Field("sloMoKillChance", sloMoKillChance);
    r.Field("sloMoTime", sloMoTime);
    if (damageMultiplier < 0) r.Fail("damageMultiplier", "must not be negative");
    if (sloMoKillChance < 0 || sloMoKillChance > 1) r.Fail("sloMoKillChance", "must be in 0..1");
}

void LocationDamage::Awake() {
    if (auto* info = gameObject().GetComponent<HitBoxInfo>()) {
        if (!configuredMultiplier_) damageMultiplier = info->damageMultiplier;
        if (!configuredClip_) headShot = info->headShotClip;
    }
    character_ = gameObject().GetComponentInParent<CharacterDamage>();
    body_ = gameObject().GetComponent<Rigidbody>();
}

void LocationDamage::ApplyDamage(float damage, const Vector3& attackDir, const Vector3& attackerPos,
                                 Transform* attacker, bool isPlayer, bool isExplosion) {
    if (!character_) return;
    // Must be read before the damage goes out; afterwards a fresh kill and another hit on a corpse
    // both just read as dead.
    const bool wasAlive = !character_->isDead();
    // With a multiplier of 3 a player's 20 arrives as 60, while another attacker's 20 stays 20.
    const float dealt = isPlayer ? damage * damageMultiplier : damage;
    character_->ApplyDamage(dealt, attackDir, attackerPos, attacker, isPlayer, isExplosion, body_,
                            damageForce);
    // The clip is what makes a location a head here; without one the damage is dealt and nothing
    // is announced.
    if (!headShot || headShotState || !wasAlive || !character_->isDead() || isExplosion) return;
    // The player's head shot is announced in the player's ear; another's is heard where it fell.
    if (isPlayer)
        CombatSound::Play2D(headShot, 1);
    else
        CombatSound::PlayAt(headShot, transform().GetPosition(), 1);
    if (Random::value() < sloMoKillChance)
        if (FPSPlayer* player = GameObject::FindObjectOfType<FPSPlayer>())
            player->ActivateBulletTime(sloMoTime);
    headShotState = true;
    if (CombatHud* hud = CombatHud::Current()) hud->HeadShootEvent();
}
