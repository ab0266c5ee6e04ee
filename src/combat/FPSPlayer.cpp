/*
 * Keeps the player's health and drives what he sees and hears when it changes. A hit goes through
 * ApplyDamage, which lets TryBlock reduce it, sets the pain flash and voice, jolts the camera and
 * calls OnDeath when less than 1 hit point is left. OnDeath freezes him and, where a revival is
 * offered, leaves the choice to a callback into IsRevival, which revives him or goes on to Die.
 * Update runs the timed effects, from slow motion and regeneration to the hit marker and the turn
 * towards the killer.
 */
#include "combat/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatHooks.h"
#include "combat/CombatHud.h"
#include "combat/CombatSound.h"
#include "combat/MatchLink.h"
#include "combat/PlayerArsenal.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/ai/TargetRecord.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "profile/GameConfig.h"

using namespace engine;

REGISTER_COMPONENT(FPSPlayer);

namespace {

// A kick component below 50 degrees is pushed out to 50, so every hit visibly jolts the view.
int PushedOut(int v) {
    // 20 becomes 50, -20 becomes -50 and 70 is kept. Zero stays zero, so one axis can go without a
    // kick.
    if (v > 0 && v < 50) return 50;
    if (v < 0 && v > -50) return -50;
    return v;
}

}  // namespace

void FPSPlayer::Configure(ConfigReader& r) {
    r.Field("isGodMode", isGodMode);
    r.Field("hitPoints", hitPoints);
    r.Field("maximumHitPoints", maximumHitPoints);
    r.Field("showHpUnderZero", showHpUnderZero);
    r.Field("invulnerable", invulnerable);
    r.Field("regenerateHealth", regenerateHealth);
    r.Field("maxRegenHealth", maxRegenHealth);
    r.Field("healthRegenDelay", healthRegenDelay);
    r.Field("healthRegenRate", healthRegenRate);
    r.Field("PainColor", PainColor);
    r.Field("painFadeSpeed", painFadeSpeed);
    r.Field("painScreenKickAmt", painScreenKickAmt);
    r.Field("allowBulletTime", allowBulletTime);
    r.Field("bulletTimeSpeed", bulletTimeSpeed);
    r.Field("hitMarkerColor", hitMarkerColor);
    AudioClipLibrary::Field(r, "painLittle", painLittle);
    AudioClipLibrary::Field(r, "painBig", painBig);
    AudioClipLibrary::Field(r, "painDrown", painDrown);
    AudioClipLibrary::Field(r, "die", die);
    AudioClipLibrary::Field(r, "dieDrown", dieDrown);
    AudioClipLibrary::Field(r, "lowHealthLoop", lowHealthLoop);
    AudioClipLibrary::Field(r, "hitMarkerSound", hitMarkerSound);
    AudioClipLibrary::Field(r, "enterBulletTimeSound", enterBulletTimeSound);
    AudioClipLibrary::Field(r, "exitBulletTimeSound", exitBulletTimeSound);
    r.Reference("cameraObj", cameraObj);
    r.Reference("painOverlay", painOverlay);
    r.Reference("hitMarkerImage", hitMarkerImage);
    r.Reference("crosshairImages", crosshairImages);
    if (!(maximumHitPoints > 0)) r.Fail("maximumHitPoints", "must be positive");
    // Kick divides by this value.
    if (!(painScreenKickAmt > 0)) r.Fail("painScreenKickAmt", "must be positive");
    // Zero is refused because UpdateBulletTime takes a zero time scale for a pause and would not
    // raise it again.
    if (!(bulletTimeSpeed > 0 && bulletTimeSpeed <= 1)) r.Fail("bulletTimeSpeed", "must be in (0, 1]");
    if (healthRegenRate < 0) r.Fail("healthRegenRate", "must not be negative");
    if (painFadeSpeed < 0) r.Fail("painFadeSpeed", "must not be negative");
}

void FPSPlayer::Awake() {
    CombatHooks::Ensure();
    controller_ = gameObject().GetComponent<FirstPersonController>();
    voice_ = gameObject().GetComponent<AudioSource>();
    if (!voice_) {
        voice_ = gameObject().AddComponent<AudioSource>();
        voice_->playOnAwake = false;
    }
    // The heartbeat loops on its own source so pain and death sounds never cut it off.
    GameObject* beat = gameObject().scene().CreateGameObject("LowHealthSound", &transform());
    heartbeat_ = beat->AddComponent<AudioSource>();
    heartbeat_->playOnAwake = false;
    heartbeat_->loop = true;
    if (hitMarkerImage) hitMarkerImage->SetActive(false);
}

void FPSPlayer::OnEnable() {
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnVolumeChanged, this, &FPSPlayer::OnVolumeChanged);
    // Applied at once, since the switch may have changed while this component was not listening.
    OnVolumeChanged();
}

void FPSPlayer::OnDisable() {
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
        EventStringEnum::OnVolumeChanged, this, &FPSPlayer::OnVolumeChanged);
}

void FPSPlayer::OnVolumeChanged() {
    CombatSound::Apply(voice_);
    CombatSound::Apply(heartbeat_);
}

// An assigned camera wins, then the controller's look, then the first camera among the children.
// It is both the transform that Kick turns and the facing that TryBlock measures against, and it
// may be null.
Transform* FPSPlayer::KickCamera() const {
    if (cameraObj) return cameraObj;
    if (controller_ && controller_->look()) return &controller_->look()->transform();
    if (auto* cam = gameObject().GetComponentInChildren<Camera>()) return &cam->transform();
    return nullptr;
}

PlayerArsenal* FPSPlayer::Arsenal() const {
    return gameObject().GetComponentInChildren<PlayerArsenal>();
}

void FPSPlayer::PlayOneShot(const AudioClipPtr& clip, float volume) {
    if (clip && voice_) voice_->PlayOneShot(clip, volume);
}

void FPSPlayer::ApplyDamage(float damage, int targetId, Transform* attacker, bool isMeleeAttack,
                            KillType killType) {
    if (isGodMode) return;
    // Once the result is decided nothing hurts him: a blast after the last kill of a mission
    // opened the revival panel over the won mission.
    if (!MatchLink::InPlay()) return;
    // In a team match the ids of the first half are the player's side: with 10 players, ids 0 to 4
    // do no damage. The id -1 means no known attacker and is let through.
    if (MatchLink::IsTeamMatch() && targetId != -1 && targetId < GameConfig::currentPlayerCount / 2) return;
    // Below 1 the player counts as dead, so 0.5 left is not alive. Returning here keeps further
    // hits from running OnDeath a second time.
    if (hitPoints < 1) {
        if (!showHpUnderZero) hitPoints = 0;
        return;
    }

    // Has to come first, because a block lowers damage itself, and the health, the choice of pain
    // sound and the kick all use the lowered value.
    const bool blocking = TryBlock(damage, attacker, isMeleeAttack);
    const float now = Time::time();
    timeLastDamaged = now;
    if (!invulnerable) hitPoints -= damage;

    if (!blocking) {
        painFadeColor = PainColor;
        painFadeColor.a = PainColor.a + Random::Range(0.f, 0.1f);
        // Limits the voice to one cry per 0.5 to 0.75 seconds under rapid fire, while the flash
        // above is renewed by each unblocked hit.
        if (gotHitTimer < now) {
            // Chosen after the damage is taken, so a hit that leaves the player low sounds bad.
            if (holdingBreath)
                PlayOneShot(painDrown);
            else if (damage > 30 || hitPoints < 40)
                PlayOneShot(painBig);
            else
                PlayOneShot(painLittle);
            gotHitTimer = now + Random::Range(0.5f, 0.75f);
        }
    }

    bool zoomedNonBlock = false;
    if (PlayerArsenal* arsenal = Arsenal()) {
        PlayerArsenal::Stance s = arsenal->CurrentStance();
        zoomedNonBlock = s.zoomed && !s.zoomIsBlock;
    }
    Kick(damage, blocking, zoomedNonBlock);

    if (hitPoints >= 1) return;
    OnDeath(targetId, killType);
}

// Blocks only while the weapon is raised, its fire interval has passed and the attacker is in
// front. blockCoverage is the cosine of the widest angle: 0.5 covers just under 60 degrees to
// either side. On success damage is reduced in place, so 40 with a defence of 0.75 becomes 10.
bool FPSPlayer::TryBlock(float& damage, Transform* attacker, bool isMeleeAttack) {
    if (!attacker) return false;
    PlayerArsenal* arsenal = Arsenal();
    if (!arsenal) return false;
    const PlayerArsenal::Stance s = arsenal->CurrentStance();
    if (!s.zoomIsBlock || s.blockDefenseAmt <= 0 || !s.zoomed || !s.fireRateElapsed) return false;
    if (s.onlyBlockMelee && !isMeleeAttack) return false;
    Vector3 toAttacker = attacker->GetPosition() - transform().GetPosition();
    // An attacker at the same spot gives no direction, and normalising a zero vector would yield
    // NaN.
    if (glm::length(toAttacker) < 1e-5f) return false;
    toAttacker = glm::normalize(toAttacker);
    Transform* cam = KickCamera();
    const Vector3 facing = cam ? cam->Forward() : transform().Forward();
    if (glm::dot(toAttacker, facing) <= s.blockCoverage) return false;
    arsenal->PlayBlock();
    damage *= 1 - s.blockDefenseAmt;
    return true;
}

// Turns the view part of the way towards a random tilt. With painScreenKickAmt at 20, a hit of 15
// gives 15 / 200 = 0.075 of the way, or 0.025 when zoomed. The cap of 0.15 is reached at 30
// damage, and a block uses a fixed small share whatever the damage.
void FPSPlayer::Kick(float damage, bool blocking, bool zoomedNonBlock) {
    Transform* cam = KickCamera();
    if (!cam) return;
    const int x = PushedOut(Random::Range(-100, 100));
    const int y = PushedOut(Random::Range(-100, 100));
    float amount = damage / (painScreenKickAmt * 10);
    if (blocking)
        amount = 0.025f;
    else if (zoomedNonBlock)
        amount /= 3;
    amount = math::Clamp(amount, 0.f, 0.15f);
    const Vector3 e = cam->GetLocalEulerAngles();
    const Quaternion target = math::Euler(e.x - static_cast<float>(x), e.y - static_cast<float>(y), e.z);
    cam->SetLocalRotation(math::Slerp(cam->GetLocalRotation(), target, amount));
}

// Freezing also takes the player off the target registry. Unfreezing does not put him back;
// IsRevival sees to that once he has been respawned.
void FPSPlayer::Freeze(bool frozen) {
    if (frozen)
        if (auto* record = gameObject().GetComponent<TargetRecord>()) record->Unregister();
    if (!controller_) return;
    if (frozen) controller_->StopMotion();
    controller_->FreezeMovement(frozen);
    controller_->FreezeRotation(frozen);
}

void FPSPlayer::OnDeath(int targetId, KillType killType) {
    // Frozen first: a HUD that answers at once must find the player ready to be revived.
    Freeze(true);
    deathSoundPlayed_ = false;
    if (die || dieDrown) {
        PlayOneShot(holdingBreath && dieDrown ? dieDrown : die);
        deathSoundPlayed_ = true;
    }

    // The panel may answer long after this call. The Ref lets a late answer do nothing if the
    // player is gone by then, where a captured this would dangle.
    Ref<FPSPlayer> self(this);
    auto answer = [self](bool revived) {
        if (FPSPlayer* p = self.Get()) p->IsRevival(revived);
    };
    if (MatchLink::IsDeathmatch()) {
        MatchLink::ReportDeathmatchDeath(0, targetId, static_cast<int>(killType));
        deathLook = true;
        deathLookObj = MatchLink::CombatantBody(targetId);
        if (CombatHud* hud = CombatHud::Current()) hud->ShowRevivalPlane(targetId, answer);
        return;
    }
    // The mission offer depends on a rewarded video being loaded. Without one the player dies
    // right away, and with one but no HUD to ask, the answer counts as no.
    if (MatchLink::IsMission() && RewardedVideoLoaded()) {
        if (CombatHud* hud = CombatHud::Current())
            hud->ShowNormalRevivalPlane(answer);
        else
            IsRevival(false);
        return;
    }
    Die();
}

// Expects the frozen state left by OnDeath. The player is unfrozen and given health and ammunition
// first, and only then respawned and registered as a target.
void FPSPlayer::IsRevival(bool isRevival) {
    if (!isRevival) {
        Die();
        return;
    }
    Freeze(false);
    hitPoints = 100;
    deathSoundPlayed_ = false;
    if (PlayerArsenal* arsenal = Arsenal()) {
        arsenal->RefillForRevival();
        arsenal->SelectFirstWeapon();
    }
    if (MatchLink::IsDeathmatch()) {
        deathLook = false;
        deathLookObj = nullptr;
    }
    // The controller registers the player as a target again; without one the player does it.
    if (!MatchLink::RespawnPlayer())
        if (auto* record = gameObject().GetComponent<TargetRecord>()) record->Register();
}

void FPSPlayer::Die() {
    // UpdateBulletTime then eases the time scale back to normal over the next frames.
    bulletTimeActive = false;
    activeDie = true;
    if (!deathSoundPlayed_) {
        PlayOneShot(holdingBreath && dieDrown ? dieDrown : die);
        deathSoundPlayed_ = true;
    }
    if (controller_) {
        // Cleared so that input held at the moment of death does not keep driving the controller.
        controller_->SetInput(FirstPersonInput{});
        controller_->CancelSprint();
    }
}

// Cannot bring back a dead player. Healing stops at the maximum: 90 plus 25 gives 100 when that is
// the limit. A negative amount is not turned into damage.
void FPSPlayer::HealPlayer(float healAmt, bool /*isHungryThirsty*/) {
    if (hitPoints < 1) return;
    if (hitPoints + healAmt > maximumHitPoints)
        hitPoints = maximumHitPoints;
    else if (healAmt >= 0)
        hitPoints += healAmt;
}

void FPSPlayer::UpdateHitTime() {
    hitTime = Time::time();
    hitMarkerState = false;
}

void FPSPlayer::ActivateBulletTime(float duration) {
    // A second call can lengthen the slow motion but not shorten it: with an end at 12.0, a call
    // at 11.5 for 0.3 seconds changes nothing, while one for 0.9 moves the end to 12.4.
    bulletTimeEnd_ = std::max(bulletTimeEnd_, Time::timeAsDouble() + duration);
    if (!bulletTimeActive) bulletTimeActive = true;
    if (!IsRoutineRunning(bulletTimeRoutine_)) bulletTimeRoutine_ = StartRoutine(BulletTimeRoutine());
}

void FPSPlayer::EndBulletTime() {
    bulletTimeEnd_ = 0;
    bulletTimeActive = false;
    if (IsRoutineRunning(bulletTimeRoutine_)) StopRoutine(bulletTimeRoutine_);
}

Routine FPSPlayer::BulletTimeRoutine() {
    while (Time::timeAsDouble() < bulletTimeEnd_) co_await WaitSeconds(0.1);
    bulletTimeActive = false;
}

void FPSPlayer::Update() {
    // These two run before the play check, so that the time scale still recovers and the flash
    // still fades once the match is decided.
    UpdateBulletTime();
    UpdatePainFlash();
    if (!MatchLink::InPlay()) {
        if (heartbeat_ && heartbeat_->isPlaying()) heartbeat_->Stop();
        return;
    }
    // The step is cut to what is missing, so regeneration stops at maxRegenHealth and does not
    // overshoot it. The delay starts again with each hit that gets past the early returns in
    // ApplyDamage.
    if (regenerateHealth && hitPoints < maxRegenHealth && Time::time() - timeLastDamaged >= healthRegenDelay)
        HealPlayer(std::min(healthRegenRate * Time::deltaTime(), maxRegenHealth - hitPoints));
    UpdateLowHealthSound();
    UpdateHitMarker();
    UpdateDeathLook();
}

void FPSPlayer::UpdateBulletTime() {
    if (!allowBulletTime) return;
    const float scale = Time::timeScale();
    // A paused game keeps its time scale.
    if (scale <= 0) return;
    const float target = bulletTimeActive ? bulletTimeSpeed : 1.f;
    if (bulletTimeActive != bulletTimeSoundActive_) {
        PlayOneShot(bulletTimeActive ? enterBulletTimeSound : exitBulletTimeSound);
        bulletTimeSoundActive_ = bulletTimeActive;
    }
    if (scale == target) return;
    // Uses unscaled time, so the change takes equally long in real time whether the game is
    // slowing down or speeding up.
    const float next = math::MoveTowards(scale, target, kBulletTimeRate * Time::unscaledDeltaTime());
    Time::SetTimeScale(next);
    // The physics step shrinks with the time scale, which keeps slow motion smooth: at half speed
    // it is half as long, so as many steps run per real second.
    Time::SetFixedDeltaTime(kNormalFixedStep * next);
}

void FPSPlayer::UpdatePainFlash() {
    if (painFadeColor.a > 0)
        painFadeColor.a = std::max(0.f, painFadeColor.a - painFadeSpeed * Time::deltaTime());
    if (painOverlay) painOverlay->color = painFadeColor;
}

void FPSPlayer::UpdateLowHealthSound() {
    if (!heartbeat_) return;
    // At 10 and above, or at 1 and below, the branch underneath stops the loop, so the heartbeat
    // does not go on after death.
    if (hitPoints > 1 && hitPoints < 10) {
        if (!heartbeat_->isPlaying() && lowHealthLoop) {
            heartbeat_->clip = lowHealthLoop;
            heartbeat_->Play();
        }
    } else if (heartbeat_->isPlaying()) {
        heartbeat_->Stop();
    }
}

void FPSPlayer::UpdateHitMarker() {
    bool showing = hitTime >= 0 && Time::time() - hitTime < kHitMarkerSeconds;
    // The rack is only asked while a marker is due, so an idle frame costs no search.
    if (showing)
        if (PlayerArsenal* arsenal = Arsenal()) showing = !arsenal->CurrentStance().isMelee;
    if (hitMarkerImage && hitMarkerImage->activeSelf() != showing) hitMarkerImage->SetActive(showing);
    // Runs only when the marker appears or ends. A new hit while it is showing must not save the
    // colours again, or the marker colour would be stored as the crosshair's own.
    if (showing != markerShown_) {
        // The crosshair's own colours are kept when the marker starts and given back when it ends.
        if (showing) {
            crosshairColors_.clear();
            // A missing image still gets an entry, so that both lists keep the same indices.
            for (Graphic* g : crosshairImages) crosshairColors_.push_back(g ? g->color : Color{});
        }
        for (size_t i = 0; i < crosshairImages.size() && i < crosshairColors_.size(); ++i)
            if (Graphic* g = crosshairImages[i]) g->color = showing ? hitMarkerColor : crosshairColors_[i];
        markerShown_ = showing;
    }
    // UpdateHitTime clears this flag with each hit, so the sound plays once per hit even if the
    // marker has not gone away in between.
    if (showing && !hitMarkerState) {
        PlayOneShot(hitMarkerSound);
        hitMarkerState = true;
    }
}

void FPSPlayer::UpdateDeathLook() {
    if (!deathLook || !controller_ || !controller_->look()) return;
    GameObject* killer = deathLookObj.Get();
    if (!killer) return;
    const Vector3 to = killer->transform().GetPosition() - transform().GetPosition();
    // A killer directly above or below gives no heading, so the view is left as it is.
    if (to.x * to.x + to.z * to.z < 1e-6f) return;
    FirstPersonLook* look = controller_->look();
    // Yaw is measured from +z towards +x: a killer at offset (3, 0, 3) gives 45 degrees. The pitch
    // is kept, so the view turns only sideways.
    const float yaw = std::atan2(to.x, to.z) * math::kRad2Deg;
    look->SetRo(math::Euler(look->pitch(), yaw, 0));
}

bool FPSPlayer::RewardedVideoLoaded() {
    return AdServiceManager::instance && AdServiceManager::instance->_rewardedVideoLoaded;
}
