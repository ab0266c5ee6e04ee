/*
 * Turns hits on one bot into shield and health loss, AI reactions, feedback for the player and a
 * death. Damage is the main path: it filters by god mode and side, splits the damage, updates the
 * AI, and on a lethal hit runs Announce, Drop, the AI's Kill and ReportDeath. DamageSingleHitbox
 * is a shorter path that touches health only. Both disable the component at death, which ends the
 * regeneration in Update, but they can still be called directly, so Damage guards its one-time
 * steps with flags.
 */
#include "combat/HealthScript.h"

#include <algorithm>

#include "combat/BotIdentity.h"
#include "combat/CombatHooks.h"
#include "combat/CombatHud.h"
#include "combat/CombatSound.h"
#include "combat/MatchLink.h"
#include "combat/TimedPickup.h"
#include "engine/ai/SoldierAI.h"
#include "engine/ai/TargetRecord.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "profile/GameConfig.h"

using namespace engine;

REGISTER_COMPONENT(HealthScript);

void HealthScript::Configure(ConfigReader& r) {
    r.Field("isGodMode", isGodMode);
    r.Field("health", health);
    r.Field("shields", shields);
    r.Field("maxShields", maxShields);
    r.Field("shieldsBlockDamage", shieldsBlockDamage);
    r.Field("timeBeforeShieldRegen", timeBeforeShieldRegen);
    r.Field("shieldRegenRate", shieldRegenRate);
    AudioClipLibrary::Field(r, "headShot", headShot);
    AudioClipLibrary::Field(r, "killShot", killShot);
    AudioClipLibrary::Field(r, "firstBlood", firstBlood);
    AudioClipLibrary::Field(r, "doubleKill", doubleKill);
    AudioClipLibrary::Field(r, "tribleKill", tribleKill);
    AudioClipLibrary::Field(r, "damagedSounds", damagedSounds);
    AudioClipLibrary::Field(r, "suppressedSound", suppressedSound);
    r.Reference("godEffect", godEffect);
    r.Field("gunItem", gunItem);
    r.Field("giftItem", giftItem);
    r.Field("gunItemRotation", gunItemRotation);
    r.Field("gunStayTime", gunStayTime);
    r.Field("staggerThreshhold", staggerThreshhold);
    r.Field("canStagger", canStagger);
    r.Field("staggerOdds", staggerOdds);
    r.Field("timeBetweenNextStaggers", timeBetweenNextStaggers);
    if (!(health > 0)) r.Fail("health", "must be positive");
    if (gunStayTime < 0) r.Fail("gunStayTime", "must not be negative");
    if (shieldRegenRate < 0) r.Fail("shieldRegenRate", "must not be negative");
}

SoldierAI* HealthScript::Ai() {
    // Looked up when needed: the AI may join the body after this component woke.
    if (!ai_) ai_ = gameObject().GetComponent<SoldierAI>();
    return ai_;
}

void HealthScript::Awake() {
    record_ = gameObject().GetComponent<TargetRecord>();
    if (shields < 0) shields = 0.1f;
    // The starting shields become the ceiling for regeneration; a bot that starts with 0 has
    // nothing for Update to restore.
    maxShields = shields;
    CombatHooks::Ensure();
}

void HealthScript::OnEnable() {
    // A timer left from an earlier enabling would otherwise close god mode and the effect before
    // this one's time is up.
    StopRoutine(godRoutine_);
    if (!MatchLink::IsDeathmatch()) {
        isGodMode = false;
        return;
    }
    KillState = false;
    if (godEffect) godEffect->SetActive(true);
    godRoutine_ = Invoke(kSpawnProtection, [this] { CloseGodMode(); });
}

void HealthScript::CloseGodMode() {
    isGodMode = false;
    if (godEffect) godEffect->SetActive(false);
}

bool HealthScript::isFriendly(int targetId) const {
    return record_ && BotIdentity::TeamIsOnSideOf(record_->teamId, targetId, GameConfig::currentPlayerCount);
}

void HealthScript::PlayAt(const AudioClipPtr& clip, float volume) const {
    CombatSound::PlayAt(clip, transform().GetPosition(), volume);
}

void HealthScript::Damage(float damage, int targetId, KillType killType, bool isHeadShot) {
    if (isGodMode) return;
    SoldierAI* ai = Ai();
    if (record_) {
        // Checked before anything changes, so a hit from the bot's own side costs nothing and does
        // not reach the AI.
        if (isFriendly(targetId)) return;
        if (ai) ai->OnDamage(targetId, damage);
    }
    const bool wasAlive = health > 0;
    // The first hit records the starting health here, before it is reduced, as the base of the
    // fraction given to the AI: 40 damage to a fresh 100 gives 0.6.
    fullHealth_ = std::max(fullHealth_, health);

    const float shieldsBefore = shields;
    // Without blocking, shields and health both lose the full damage: 50 against 30 shields and
    // 100 health leaves 0 and 50. With blocking only the excess of 20 gets through, leaving 0 and
    // 80.
    if (!shieldsBlockDamage) {
        shields = std::max(shields - damage, 0.f);
        health -= damage;
    } else if (damage <= shields) {
        shields -= damage;
    } else {
        health -= damage - shields;
        shields = 0;
    }
    // Compares with the shields from before the hit, since the current value has already been
    // reduced.
    if (damage > shieldsBefore && ai) {
        ai->OnShieldsChanged(false);
        if (ai->isInCover() && shieldsBefore > 0) PlayAt(suppressedSound, 1);
    }
    currentTimeBeforeShieldRegen = timeBeforeShieldRegen;

    if (targetId == 0) {
        isGetHurt = true;
        // Another hit only moves the deadline; a running HurtRoutine picks it up, so one routine
        // is enough.
        hurtUntil_ = Time::timeAsDouble() + kHurtSeconds;
        if (!IsRoutineRunning(hurtRoutine_)) hurtRoutine_ = StartRoutine(HurtRoutine());
    }
    if (!damagedSounds.empty())
        PlayAt(damagedSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(damagedSounds.size())))],
               1);
    if (ai) {
        ai->SetHealthFraction(fullHealth_ > 0 ? std::max(health, 0.f) / fullHealth_ : 0.f);
        if (health > 0 && damage > staggerThreshhold && canStagger && Random::value() < staggerOdds &&
            timeTillNextStagger <= 0) {
            ai->Stagger();
            timeTillNextStagger = timeBetweenNextStaggers;
        }
        if (health > 0) ai->TryDodge();
    }
    if (health > 0) return;

    // Only the killing blow announces: later hits on the falling body were not kills.
    if (wasAlive && headShot && killShot && targetId == 0 && !KillState) {
        // The condition above also needs both the headShot and killShot clips: a bot lacking
        // either one neither announces nor drops.
        Announce(killType, isHeadShot);
        Drop();
        KillState = true;
    }
    if (ai && !ai->isDead()) {
        // Falls back to the direction behind the bot when the killer has no body to measure from,
        // as with a targetId of -1.
        Vector3 away = transform().Forward() * -1.f;
        if (GameObject* killer = MatchLink::CombatantBody(targetId))
            away = transform().GetPosition() - killer->transform().GetPosition();
        ai->Kill(away);
    }
    SetEnabled(false);
    // Hits can still arrive on the disabled body, so this flag, not the enabled state, keeps
    // Damage from reporting twice.
    if (isFirstDeath) {
        isFirstDeath = false;
        ReportDeath(targetId, killType);
    }
}

void HealthScript::DamageSingleHitbox(float damage) {
    // The hit boxes caught in one blast call this in the same frame; only the first call gets past
    // the frame check.
    if (isGodMode || health <= 0 || singleHitFrame_ == Time::frameCount()) return;
    singleHitFrame_ = Time::frameCount();
    health -= damage;
    SoldierAI* ai = Ai();
    if (ai) ai->SetHealthFraction(fullHealth_ > 0 ? std::max(health, 0.f) / fullHealth_ : 0.f);
    if (health > 0) return;
    if (ai && !ai->isDead()) ai->Kill(transform().Forward() * -1.f);
    SetEnabled(false);
}

void HealthScript::Announce(KillType killType, bool isHeadShot) {
    // The player's own kills speak in the player's ear, over the music, however far the bot fell.
    CombatHud* hud = CombatHud::Current();
    // A grenade kill flagged as a headshot is announced as an ordinary kill.
    if (isHeadShot && killType != KillType::Grenda) {
        CombatSound::Play2D(headShot, 1);
        if (hud) hud->HeadShootEvent();
        return;
    }
    if (hud) hud->KillEvent();
    // Without a HUD the count is taken as 0, which ends in the plain killShot sound.
    switch (hud ? hud->PlayerLifeKill() : 0) {
        case 1:
            CombatSound::Play2D(firstBlood, 0.7f);
            break;
        case 2:
            CombatSound::Play2D(doubleKill, 1);
            break;
        case 3:
            CombatSound::Play2D(tribleKill, 1);
            break;
        default:
            CombatSound::Play2D(killShot, 0.7f);
            break;
    }
}

void HealthScript::Drop() {
    // Both templates must be set, even though only one of them is made.
    if (gunItem.empty() || giftItem.empty()) return;
    // 0..50 of 0..99: the health pickup comes 51 times in 100.
    const std::string& item = Random::Range(0, 100) <= 50 ? giftItem : gunItem;
    GameObject* d =
        Instantiate(item, transform().GetPosition() + Vector3(0, 0.3f, 0), math::Euler(gunItemRotation));
    if (!d) return;
    drop_ = d;
    // With a stay time of 0 the drop gets no expiry at all.
    if (gunStayTime <= 0) return;
    // A pickup that can time itself out is asked to do so; other drops get a delayed destroy.
    if (TimedPickup* timed = d->GetComponent<TimedPickup>())
        timed->DestroyWeapon(gunStayTime);
    else
        engine::Destroy(d, gunStayTime);
}

void HealthScript::ReportDeath(int targetId, KillType killType) {
    if (MatchLink::IsDeathmatch()) {
        // The id comes from the object's name, so renaming a deathmatch bot would leave its deaths
        // uncounted.
        const int id = MatchLink::CombatantIdOf(gameObject().name);
        if (id < 0) {
            Log::Error("HealthScript: bot '{}' is not named by its combatant id; its death is not counted",
                       gameObject().name);
            return;
        }
        MatchLink::ReportDeathmatchDeath(id, targetId, static_cast<int>(killType));
    } else if (MatchLink::IsMission()) {
        MatchLink::ReportMissionDeath();
    }
}

Routine HealthScript::HurtRoutine() {
    while (Time::timeAsDouble() < hurtUntil_) co_await WaitSeconds(hurtUntil_ - Time::timeAsDouble());
    isGetHurt = false;
}

void HealthScript::Update() {
    const float dt = Time::deltaTime();
    currentTimeBeforeShieldRegen -= dt;
    timeTillNextStagger -= dt;
    // Each hit restarts the delay, so shields return only after a quiet spell. By default, 10 lost
    // points come back in one second after 5 s without a hit.
    if (currentTimeBeforeShieldRegen < 0 && shields < maxShields) {
        shields = math::Clamp(shields + shieldRegenRate * dt, 0.f, maxShields);
        // Reached once per refill, because full shields fail the test above on the next frame.
        if (shields >= maxShields && ai_) ai_->OnShieldsChanged(true);
    }
}
