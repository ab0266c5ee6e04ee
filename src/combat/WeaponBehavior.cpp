/*
 * Runs one weapon in the player's hands, from its configured numbers to its trigger, zoom, reload
 * and model pose. Awake finds the owner's parts, builds the model and adds the upgrade bonuses,
 * and InitializeWeapon starts the draw time that shooting has to wait for. Update then settles
 * sprint, zoom, charge, trigger and reload in that order, each step reading flags left by the ones
 * before, and LateUpdate poses the model and fades the muzzle effects. The steps share the clip
 * and ammo counts, the reloading flag and time stamps such as shootStartTime and startTime.
 */
#include "combat/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/MatchLink.h"
#include "combat/PlayerWeapons.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/ResourceManager.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(WeaponBehavior);

using namespace engine;

namespace {

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

// The ranges configured values must keep: counts never negative, times above 0 and finite (a fire
// rate of 0 would fire every frame, 1e300 never), so broken content stops at load with its field.
constexpr int kMaxCount = 100000;
constexpr float kShortest = 0.001f;
constexpr float kLongest = 3600.f;
constexpr float kMaxAmount = 1e6f;

}  // namespace

WeaponBehavior::~WeaponBehavior() = default;

void WeaponBehavior::Configure(ConfigReader& r) {
    r.Field("NeedAssit", NeedAssit);
    r.Field("NeedBulletHole", NeedBulletHole);
    r.Field("weaponNumber", weaponNumber);
    r.Field("ammo", ammo, 0, kMaxCount);
    r.Field("bulletsLeft", bulletsLeft, 0, kMaxCount);
    r.Field("bulletsPerClip", bulletsPerClip, 0, kMaxCount);
    r.Field("bulletsToReload", bulletsToReload, 0, kMaxCount);
    r.Field("maxAmmo", maxAmmo, 0, kMaxCount);
    r.Field("damage", damage, 0, kMaxCount);
    r.Field("force", force);
    r.Field("range", range, kShortest, kMaxAmount);
    r.Field("fireRate", fireRate, kShortest, kLongest);
    r.Field("projectileCount", projectileCount, 1, kMaxCount);
    r.Field("projectilePoolIndex", projectilePoolIndex);
    r.Field("bulletOffset", bulletOffset);
    r.Reference("bulletRpg2", bulletRpg2);
    r.Field("projSpawnForward", projSpawnForward);
    r.Field("projectileForce", projectileForce);
    r.Field("pullProjectileForce", pullProjectileForce);
    r.Field("minimumProjForce", minimumProjForce);
    r.Field("projRotUp", projRotUp);
    r.Field("projRotSide", projRotSide);
    r.Field("fireOnRelease", fireOnRelease);
    r.Field("pullTime", pullTime);
    r.Field("releaseTime", releaseTime);
    r.Field("maxHoldTime", maxHoldTime);
    r.Field("fuseTime", fuseTime);
    r.Field("fireModeSelectable", fireModeSelectable);
    r.Field("semiAuto", semiAuto);
    r.Field("burstFire", burstFire);
    r.Field("burstShots", burstShots);
    r.Field("meleeSwingDelay", meleeSwingDelay);
    r.Field("offhandMeleeAttack", offhandMeleeAttack);
    r.Field("offhandMeleeDamage", offhandMeleeDamage);
    r.Field("offhandMeleeRange", offhandMeleeRange);
    r.Field("offhandMeleeDelay", offhandMeleeDelay);
    r.Field("meleeAttackTime", meleeAttackTime);
    r.Field("meleeIfNoAmmo", meleeIfNoAmmo);
    r.Field("shotSpread", shotSpread);
    r.Field("useRecoilIncrease", useRecoilIncrease);
    r.Field("shotsBeforeRecoil", shotsBeforeRecoil);
    r.Field("aimDirRecoilIncrease", aimDirRecoilIncrease);
    r.Field("bulletMask", bulletMask);
    r.Field("fireableUnderwater", fireableUnderwater);
    r.Field("weaponName", weaponName);
    r.Field("displayName", displayName);
    r.Field("isGrenadeWeapon", isGrenadeWeapon);
    r.Field("doReload", doReload);
    r.Field("nonReloadWeapon", nonReloadWeapon);
    r.Field("reloadTime", reloadTime, kShortest, kLongest);
    r.Field("reloadLastTime", reloadLastTime, kShortest, kLongest);
    r.Field("reloadWhileSprinting", reloadWhileSprinting);
    r.Field("readyTime", readyTime, 0.f, kLongest);
    r.Field("offhandThrowReadyMod", offhandThrowReadyMod);
    r.Field("useWeaponKick", useWeaponKick);
    r.Field("kickUp", kickUp);
    r.Field("kickSide", kickSide);
    r.Field("kickRoll", kickRoll);
    r.Field("useViewClimb", useViewClimb);
    r.Field("viewClimbUp", viewClimbUp);
    r.Field("viewClimbSide", viewClimbSide);
    r.Field("viewClimbRight", viewClimbRight);
    r.Field("viewKickIncrease", viewKickIncrease);
    r.Field("canZoom", canZoom);
    r.Field("zoomMode", zoomMode);
    r.Field("zoomFOV", zoomFOV);
    r.Field("cantMoveOnZoom", cantMoveOnZoom);
    r.Field("showZoomedCrosshair", showZoomedCrosshair);
    r.Field("rollSwayAmt", rollSwayAmt);
    r.Field("strafeRoll", strafeRoll);
    r.Field("initialRollAngle", initialRollAngle);
    r.Reference("muzzleFlash", muzzleFlash);
    r.Field("muzzleLightDelay", muzzleLightDelay);
    r.Field("muzzleLightReduction", muzzleLightReduction);
    r.Reference("muzzleLightObj", muzzleLightObj);
    r.Field("useMuzzleSmoke", useMuzzleSmoke);
    r.Reference("muzzleSmokeParticles", muzzleSmokeParticles);
    r.Field("muzzleSmokeOffset", muzzleSmokeOffset);
    r.Field("muzzleSmokeAlpha", muzzleSmokeAlpha);
    r.Field("useBarrelSmoke", useBarrelSmoke);
    r.Field("barrelSmokeShots", barrelSmokeShots);
    r.Reference("barrelSmokeParticles", barrelSmokeParticles);
    r.Field("barrelSmokeDuration", barrelSmokeDuration);
    r.Field("smokeForward", smokeForward);
    r.Field("useTracers", useTracers);
    r.Field("tracerPoolIndex", tracerPoolIndex);
    r.Field("tracerOffset", tracerOffset);
    r.Field("tracerDist", tracerDist);
    r.Field("tracerSwimDist", tracerSwimDist);
    r.Field("spawnShell", spawnShell);
    r.Field("shellRBPoolIndex", shellRBPoolIndex);
    r.Reference("shellEjectPosition", shellEjectPosition);
    r.Field("shellScale", shellScale);
    r.Field("shellEjectDelay", shellEjectDelay);
    r.Field("shellForce", shellForce);
    r.Field("shellUp", shellUp);
    r.Field("shellSide", shellSide);
    r.Field("shellForward", shellForward);
    r.Reference("spawnPoint", spawnPoint);
    r.Field("fireVolume", fireVolume);
    AudioClipLibrary::Field(r, "fireSnd", fireSnd);
    AudioClipLibrary::Field(r, "reloadSnd", reloadSnd);
    AudioClipLibrary::Field(r, "reloadLastSnd", reloadLastSnd);
    AudioClipLibrary::Field(r, "noammoSnd", noammoSnd);
    AudioClipLibrary::Field(r, "readySnd", readySnd);
    AudioClipLibrary::Field(r, "meleeSnd", meleeSnd);
    AudioClipLibrary::Field(r, "pullSnd", pullSnd);
}

void WeaponBehavior::Awake() {
    GameObject& self = gameObject();
    player_ = self.GetComponentInParent<FPSPlayer>();
    rack_ = self.GetComponentInParent<PlayerWeapons>();
    controller_ = self.GetComponentInParent<FirstPersonController>();
    look_ = self.GetComponentInParent<FirstPersonLook>();
    input_ = self.GetComponentInParent<InputControl>();
    // An input record outside the weapon's parents is still found by a search of the scene.
    if (!input_) input_ = GameObject::FindObjectOfType<InputControl>();
    // The view is taken from the look controller, then a parent camera, then the parent object,
    // then the weapon itself, so camera_ is set in every case.
    if (look_) {
        camera_ = &look_->transform();
    } else if (Camera* cam = self.GetComponentInParent<Camera>()) {
        camera_ = &cam->transform();
    } else {
        camera_ = transform().GetParent() ? transform().GetParent() : &transform();
    }
    if (camera_) cameraAnimator_ = camera_->gameObject().GetComponent<Animator>();

    // Fire source, other sounds, second alternate fire source.
    for (int i = 0; i < 3; ++i) {
        auto* s = self.AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->spatialBlend = 0;
        sources_.push_back(s);
    }

    // The model must exist before the animator is looked up in it, and before the muzzle objects
    // found in it are switched off further down.
    ChangeHandSkins();
    animator_ =
        weaponMesh ? weaponMesh->GetComponentInChildren<Animator>(true) : self.GetComponent<Animator>();

    // A melee weapon starts with a full clip whatever its content says.
    if (IsMelee()) bulletsLeft = bulletsPerClip;
    // The counts are brought into range before the bonuses are added: bulletsLeft 40 with
    // bulletsPerClip 30 becomes 30. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(0, bulletsPerClip));
    ammo = std::clamp(ammo, 0, std::max(0, maxAmmo));
    bulletsToReload = std::clamp(bulletsToReload, 0, std::max(0, bulletsPerClip));
    // This places the last shot one second before time 0, so the test now - shootStartTime >
    // fireRate passes from the start for rates under a second.
    shootStartTime = -1;
    shotSpreadAmt = shotSpread;
    // The same mask as for bullets, with the water layer taken out.
    liquidMask = bulletMask & ~LayerMask::Bit(GameLayers::Get().water);
    // Shotgun blasts fade quickest, single shots slower, automatic fire fastest.
    muzzleFlashReduction = projectileCount > 1 ? 2.f : semiAuto ? 3.5f : 6.5f;
    levelStart_ = Time::time();
    firingPauseMinimumTime = fireRate;
    if (muzzleFlash) muzzleFlash->SetActive(false);
    if (muzzleLightObj) muzzleLightObj->SetActive(false);

    // This has to follow the clamps above: maxAmmo and ammo are raised by the same amount, so ammo
    // stays within its limit.
    InitSkinAndUpdate();
    Bus().AddEventListener(EventStringEnum::OnVolumeChanged, this, &WeaponBehavior::OnVolumeChanged);
    // The event reports later changes alone, so the present setting is applied once by hand.
    OnVolumeChanged();
}

void WeaponBehavior::OnEnable() {
    if (!rack_) rack_ = gameObject().GetComponentInParent<PlayerWeapons>();
    // A trigger already held when the weapon appears counts as used, so a semi-automatic weapon
    // waits for a release before its first shot, unless the auto-shoot setting is on.
    lastFireHeld_ = FireHeld();
    semiState = lastFireHeld_;
}

void WeaponBehavior::OnDisable() {
    // The steps that would end these states do not run while the weapon is disabled, so they are
    // cleared here and do not carry over to the next draw.
    reloading = false;
    burstState = false;
    burstShotsFired = 0;
    meleeActive = false;
    barrelSmokeActive_ = false;
    // The look controller keeps its own zoom state and has to be told, or the view would stay
    // zoomed after the weapon is gone.
    if (zoomed && look_) look_->SetZoom(false, zoomFOV);
    zoomed = false;
}

void WeaponBehavior::OnDestroy() {
    Bus().RemoveEventListener(EventStringEnum::OnVolumeChanged, this, &WeaponBehavior::OnVolumeChanged);
}

void WeaponBehavior::OnVolumeChanged() {
    // Without an audio manager the sound counts as on.
    const bool soundOn = !AudioManager::instance || AudioManager::instance->isSoundVolumeOn();
    // Source 0 carries the shots at fireVolume and the others play at full volume; with sound off
    // they are all at 0.
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->volume = soundOn ? (i == 0 ? fireVolume : 1.f) : 0.f;
}

// The bonuses are added onto the live fields, so this must run once for each weapon: a second call
// would stack them. A weaponNumber of 0 gets neither the star nor the character bonus.
void WeaponBehavior::InitSkinAndUpdate() {
    if (weaponNumber == 0) return;
    if (WeaponManager* wm = WeaponManager::Instance) {
        // Weapon numbers count from 1 and the list from 0, so weapon 3 reads entry 2; a number
        // outside the list skips the star bonus.
        const int index = weaponNumber - 1;
        if (index >= 0 && index < static_cast<int>(wm->weapons.size())) {
            const WeaponItem& item = wm->weapons[static_cast<size_t>(index)];
            const auto& add = item.updateAddPro;
            // Entries absent from a short list count as 0, so their bonus has no effect.
            const float a0 = add.size() > 0 ? add[0] : 0.f;
            const int a1 = add.size() > 1 ? static_cast<int>(add[1]) : 0;
            const int a2 = add.size() > 2 ? static_cast<int>(add[2]) : 0;
            if (item.isGun) {
                // Gun bonuses build up with the stars: at 2 the fire interval shrinks by a0, at 3
                // the ammo also grows by a1, and at 4 the damage grows by a2 on top of both.
                if (item.stars >= 2) fireRate -= a0;
                if (item.stars >= 3) {
                    maxAmmo += a1;
                    ammo += a1;
                }
                if (item.stars == 4) damage += a2;
            } else if (item.isKnife) {
                if (item.stars >= 2) fireRate -= a0;
                // Damage is tested with ==, so just one of these two lines applies. With a1 = 5
                // and a2 = 10 a knife gains 5 at three stars and 15 at four.
                if (item.stars == 3) damage += a1;
                if (item.stars == 4) damage += a2 + a1;
            }
        }
    }
    if (CharacterManager* cm = CharacterManager::Instance) {
        const int index = ArchiveData::GetInstance().GetFirstCharacterIndex();
        if (index >= 0 && index < static_cast<int>(cm->characters.size())) {
            const CharacterItem& c = cm->characters[static_cast<size_t>(index)];
            // A lower fireRate is a shorter wait between shots, so the character's bonus is
            // subtracted.
            fireRate -= c.fireRate;
            maxAmmo += c.bullet;
            ammo += c.bullet;
            damage += c.power;
        }
    }
    // Awake copied the rate before the bonuses changed it, so the copy is renewed.
    firingPauseMinimumTime = fireRate;
}

void WeaponBehavior::InitializeWeapon() {
    StopReload();
    // The angles jump to their target, so the model does not swing in from the pose it had when
    // last used.
    gunAngles = gunAnglesTarget;
    startTime = Time::time();
    // Shots, releases and automatic reloads wait until startTime + readyTimeAmt. With readyTime
    // 0.6 and offhandThrowReadyMod 0.5 an offhand throw is ready after 0.3 s instead of 0.6 s.
    readyTimeAmt = isOffhandThrow ? readyTime * offhandThrowReadyMod : readyTime;
    if (!isOffhandThrow) {
        if (readySnd && sources_.size() > 1) sources_[1]->PlayOneShot(readySnd);
        SetTrigger("Ready");
    }
    // The flag holds for one draw; the next is an ordinary one unless it is set again.
    isOffhandThrow = false;
    firingPauseMinimumTime = fireRate;
}

void WeaponBehavior::ChangeHandSkins() {
    std::vector<GameTemplate> models;
    // A failed lookup is logged and leaves weaponMesh unset. The weapon goes on without a model,
    // and Awake then takes the animator from the weapon's own object.
    try {
        models = ResourceManager::GetInstance().GetHandsWeaponModels(weaponName);
    } catch (const std::exception& e) {
        Log::Error("weapon {}: {}", gameObject().name, e.what());
        return;
    }
    if (models.empty()) return;
    Transform* parent = spawnPoint ? spawnPoint : &transform();
    weaponMesh = models.front().Instantiate(parent);
    if (!weaponMesh) return;
    if (!spawnPoint) {
        // A model places itself in the view (its own offset): that offset becomes the spawn point,
        // so the model sits at zero under it and its kick and roll stay relative to the hold.
        GameObject* anchor = gameObject().scene().CreateGameObject("SpawnPoint", &transform());
        anchor->SetLayer(gameObject().layer());
        anchor->transform().SetLocalPosition(weaponMesh->transform().GetLocalPosition());
        spawnPoint = &anchor->transform();
        // This runs after the anchor has copied the model's offset; the model's own position is
        // zeroed below, so the offset is not counted twice.
        weaponMesh->transform().SetParent(spawnPoint, false);
    }
    weaponMesh->transform().SetLocalPosition({0, 0, 0});
    weaponMesh->transform().SetLocalRotation({1, 0, 0, 0});
    weaponMesh->transform().SetLocalScale({1, 1, 1});
    // A part named in the content wins; the model is searched by path just for those still unset.
    if (!muzzleFlash)
        if (Transform* t = weaponMesh->transform().Find("Muzzle/Flash")) muzzleFlash = &t->gameObject();
    if (!muzzleLightObj)
        if (Transform* t = weaponMesh->transform().Find("Muzzle/Light")) muzzleLightObj = &t->gameObject();
    if (!bulletRpg2)
        if (Transform* t = weaponMesh->transform().Find("Rocket")) bulletRpg2 = &t->gameObject();
    if (!shellEjectPosition)
        if (Transform* t = weaponMesh->transform().Find("ShellEject")) shellEjectPosition = t;
}

void WeaponBehavior::SetTrigger(const char* trigger) {
    if (animator_) animator_->SetTrigger(trigger);
}

void WeaponBehavior::SetCameraTrigger(const char* trigger) {
    if (cameraAnimator_) cameraAnimator_->SetTrigger(trigger);
}

// Both Update and LateUpdate stop here outside play or while time stands still, so timers and
// smoothing never work with a zero time step.
bool WeaponBehavior::FrameGate() const {
    return MatchLink::InPlay() && Time::timeScale() > 0 && Time::deltaTime() > 0;
}

bool WeaponBehavior::IsAlive() const {
    // A weapon with no player above it counts as alive and keeps working.
    return !player_ || !player_->isDead();
}

bool WeaponBehavior::FireHeld() const {
    return input_ && input_->fireHold;
}

bool WeaponBehavior::Crouched() const {
    return controller_ && controller_->isCrouched();
}

bool WeaponBehavior::Moving() const {
    return controller_ && controller_->isMoving();
}

bool WeaponBehavior::SprintActive() const {
    return controller_ && controller_->sprintActive();
}

bool WeaponBehavior::HoldingBreath() const {
    return player_ && player_->holdingBreath;
}

float WeaponBehavior::LevelTime() const {
    return Time::time() - levelStart_;
}

Vector3 WeaponBehavior::CameraPosition() const {
    return camera_ ? camera_->GetPosition() : transform().GetPosition();
}

Vector3 WeaponBehavior::CameraForward() const {
    return camera_ ? camera_->Forward() : transform().Forward();
}

bool WeaponBehavior::IsReloadRunning() const {
    return IsRoutineRunning(reloadRoutine_);
}

void WeaponBehavior::Update() {
    if (!FrameGate()) return;
    const float now = Time::time();
    if (Transform* parent = transform().GetParent()) {
        const Vector3 camPos = CameraPosition();
        const Vector3 target = camPos + parent->Forward() * 20.f;
        // The camera position cancels out of target - camPos, so the result is the parent's
        // forward axis at length 1.
        weaponLookDirection = glm::normalize(target - camPos);
    } else {
        weaponLookDirection = CameraForward();
    }
    // A slot with number 0, no clip and no release fire is an empty hand, so none of the steps
    // below apply to it.
    if (weaponNumber == 0 && !fireOnRelease && bulletsPerClip <= 0) return;
    if (!IsAlive()) return;

    // The order matters: the sprint step sets canShoot, which the burst and reload steps read, and
    // may stop a reload before zoom looks at it. The reload step comes last so that it sees the
    // counts left by this frame's shots.
    UpdateSprintState();
    UpdateZoom();
    UpdateChargeAndRelease();
    UpdateTriggers();
    UpdateReloadStart();

    // A pause longer than the normal gap ends the run of shots: with fireRate 0.1 the count goes
    // back to 0 once 0.3 s have passed.
    if (now - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
    if (now - shootStartTime > 0.2f) shooting = false;
    // While the trigger is up the audio clock is read again about every two seconds.
    if (!FireHeld() && now - oldTimeChecked > 2.f) {
        oldTime = AudioSettings::dspTime();
        oldTimeChecked = now;
    }
}

void WeaponBehavior::UpdateSprintState() {
    const bool fire = FireHeld();
    const bool sprintingForward = SprintActive() && input_ && input_->moveY > 0;
    // A zoomed gun that is not reloading may still shoot during a sprint.
    const bool zoomKeeps = zoomed && !IsMelee() && !reloading;
    const bool jumpingOrFalling =
        controller_ && (controller_->isJumping() || controller_->fallDistance() > 0.75f);
    // Holding fire lifts the block too, so pulling the trigger in mid-sprint brings the weapon up
    // instead of being ignored.
    const bool noShoot = sprintingForward && !zoomKeeps && !jumpingOrFalling && !Crouched() && !fire;
    canShoot = !noShoot;
    // The triggers go out on a change alone; sent every frame they would restart the animation
    // again and again.
    if (noShoot != sprintAnimState) {
        sprintAnimState = noShoot;
        SetTrigger(noShoot ? "Sprinting" : "SprintingReverse");
        sprintSwitchTime = Time::time();
        // Coming out of a sprint the weapon needs a moment before it shoots again.
        if (!noShoot) recoveryTime = Time::time();
    }
    sprintState = noShoot;

    // Sprinting away stops a reload; past its half a whole-clip reload is counted as done.
    if (SprintActive() && !reloadWhileSprinting && !fire && Moving() && reloading && IsReloadRunning()) {
        // Both conditions are read before StopReload ends the reload they describe.
        const bool wholeClip = bulletsToReload == bulletsPerClip;
        // With reloadTime 2, a sprint that breaks the reload after 1.2 s still earns the clip,
        // while one after 0.8 s does not.
        const bool pastHalf = Time::time() - reloadStartTime > reloadTime * 0.5f;
        StopReload();
        // While sprintReloadState is set no clip is credited. UpdateReloadStart sets it for a
        // reload asked for by button during a sprint, and the fill below sets it so that the
        // credit is not given twice.
        if (wholeClip && pastHalf && !sprintReloadState) {
            FillClipFromAmmo();
            ++reloadsDone_;
            sprintReloadState = true;
        } else if (wholeClip) {
            SetTrigger("Reload");
            StartRoutine(ShowRpgBullet());
        }
        ResetStepwiseCounters();
        SetCameraTrigger("CamIdle");
    }
}

void WeaponBehavior::UpdateZoom() {
    if (!input_) return;
    // Hold limit of each zoom mode; toggle never lets go by holding.
    static constexpr float kHoldLimit[3] = {0.f, 999.f, 0.4f};
    // Mode 0 drops the zoom on release, mode 1 keeps it, and mode 2 depends on the hold. At normal
    // speed in mode 2, letting go after 0.2 s leaves the zoom on and after 0.6 s ends it.
    const float limit = kHoldLimit[std::clamp(zoomMode, 0, 2)] * Time::timeScale();
    const bool blocked = !canZoom || reloading || hideAnimState;
    // A press flips the zoom at once, so pressing again while zoomed leaves it without waiting for
    // the release.
    if (input_->zoomPress && !blocked) {
        zoomed = !zoomed;
        zoomPressTime_ = Time::time();
    } else if (!input_->zoomHold && zoomed && zoomPressTime_ > 0 && !blocked) {
        if (Time::time() - zoomPressTime_ > limit && limit < 999.f) zoomed = false;
        // The press time is cleared so that one release is judged once; otherwise a zoom kept by a
        // short tap would be dropped as soon as the limit passed.
        zoomPressTime_ = 0;
    } else if (!input_->zoomHold) {
        zoomPressTime_ = 0;
    }
    if (reloading) zoomed = false;
    // The look controller is told just when its state differs, which also covers a zoom ended by a
    // reload.
    if (look_ && look_->zoomed() != zoomed) look_->SetZoom(zoomed, zoomFOV);
    if (cantMoveOnZoom && controller_) controller_->FreezeMovement(zoomed);
}

// Holding the trigger pulls and charges, and letting go plays the release. After releaseTime
// doReleaseFire is raised, which UpdateTriggers takes as the order to fire. Weapons that do not
// fire on release skip this step.
void WeaponBehavior::UpdateChargeAndRelease() {
    if (!fireOnRelease) return;
    const float now = Time::time();
    // A tap of the grenade button pulls like a held trigger for the pull's length; then the weapon
    // lets the button go, so the grenade flies unless the trigger itself is still held.
    if (isGrenadeWeapon && input_ && input_->grenadeHold && pullAnimState && now - pullStartTime > pullTime)
        input_->grenadeHold = false;
    const bool held = FireHeld() || (isGrenadeWeapon && input_ && input_->grenadeHold);
    // Charging waits for the last shot and the last release to be over, so a trigger still held
    // does not start a new pull in the middle of a throw.
    if (ammo > 0 && held && now - shootStartTime > fireRate && now - releaseStartTime > releaseTime) {
        fireHoldTimer = std::min(fireHoldTimer + Time::deltaTime(), maxHoldTime);
        // The charge is a share from 0 to 1: 0.5 s of a maxHoldTime of 2 gives 0.25. A maxHoldTime
        // of 0 would divide by zero and so counts as a full charge.
        fireHoldMult = maxHoldTime > 0 ? fireHoldTimer / maxHoldTime : 1.f;
        if (!pullAnimState) {
            pullAnimState = true;
            fireOnReleaseState = true;
            pullStartTime = now;
            SetTrigger("Pull");
            if (pullSnd && sources_.size() > 1) sources_[1]->PlayOneShot(pullSnd);
        }
    } else if (!held && fireOnReleaseState && now - pullStartTime > pullTime &&
               now > startTime + readyTimeAmt) {
        // A trigger let go too early is not lost. fireOnReleaseState stays set, so with pullTime
        // 0.5 a tap of 0.1 s still releases once the half second is over and the weapon is ready.
        fireOnReleaseState = false;
        pullAnimState = false;
        releaseStartTime = now;
        SetTrigger("Fire");
        // The shot follows the start of the release animation by releaseTime and so leaves with
        // the hand's movement.
        Invoke(releaseTime, [this] { doReleaseFire = true; });
    }
}

void WeaponBehavior::UpdateTriggers() {
    const float now = Time::time();
    const bool fire = FireHeld();
    const bool press = input_ && input_->firePress;

    if (offhandMeleeAttack && meleeIfNoAmmo && press && !IsMelee() && ammo == 0 && bulletsLeft == 0 &&
        now - shootStartTime > fireRate && now - meleeStartTime > meleeAttackTime && !pullAnimState &&
        now > startTime + readyTimeAmt && !burstState) {
        // The flag keeps a held trigger away from the fire modes below for meleeAttackTime. It is
        // raised before Fire so that the call already sees the swing.
        meleeActive = true;
        meleeStartTime = now;
        StopReload();
        Fire();
        Invoke(meleeAttackTime, [this] { meleeActive = false; });
    }

    // By the time doReleaseFire is set the trigger is normally up, so it has to open this branch
    // on its own.
    if (fire || (fireOnRelease && doReleaseFire)) {
        if (!meleeActive) {
            if (fireOnRelease) {
                if (doReleaseFire) Fire();
            } else if (semiAuto) {
                // With auto-shoot on, a semi-automatic weapon calls Fire on each frame the trigger
                // is held. Otherwise semiState lets one call through for a press and holds the
                // rest until release.
                if (ArchiveData::GetInstance().GetAutoShootIsOn()) {
                    Fire();
                } else if (!semiState) {
                    Fire();
                    semiState = true;
                }
            } else if (burstFire) {
                // A burst is just started here, and the block below fires it, so it runs on after
                // the trigger is let go. burstHold stops a held trigger from starting the next
                // one.
                if (!burstState && !burstHold) {
                    burstState = true;
                    burstHold = true;
                    burstShotsFired = 0;
                }
            } else {
                Fire();
            }
        }
        // Empty click and tip, once per press.
        if (!fireOnRelease && doReload && bulletsLeft <= 0 && ammo <= 0 && !meleeIfNoAmmo &&
            emptyClickArmed_) {
            PlayEmptyClick();
            emptyClickArmed_ = false;
        }
    } else {
        // Letting go arms the next single shot, the next burst and the next empty click.
        semiState = false;
        burstHold = false;
        emptyClickArmed_ = true;
    }

    if (burstState) {
        // A sprint, a reload or a new draw breaks off the burst, and the shots left over are
        // dropped.
        const bool cancelled = !canShoot || reloading || now <= startTime + readyTimeAmt;
        if (cancelled) {
            burstState = false;
            burstShotsFired = 0;
        } else {
            Fire();
            // The count is compared after the call, so a burst that reaches burstShots during it
            // ends in the same frame.
            if (burstShotsFired >= burstShots) {
                burstState = false;
                burstShotsFired = 0;
            }
        }
    }
}

void WeaponBehavior::UpdateReloadStart() {
    const float now = Time::time();
    const bool drawn = now > startTime + readyTimeAmt;
    // An empty clip reloads by itself, even with the trigger held, once the weapon is drawn, the
    // last shot is over and spare ammo remains.
    const bool canReloadNow = (canShoot || reloadWhileSprinting) && doReload && ammo > 0 &&
                              !IsReloadRunning() && !hideAnimState && drawn &&
                              now - shootStartTime > fireRate;
    if (bulletsLeft < 1 && canReloadNow) {
        StartReload();
        return;
    }
    // The button also works on a part-used clip: 12 of 30 reloads, 30 of 30 does nothing. Unlike
    // the automatic reload it needs the trigger up.
    if (input_ && input_->reloadPress && !IsReloadRunning() && ammo > 0 && doReload &&
        bulletsLeft < bulletsPerClip && now - shootStartTime > fireRate && !FireHeld()) {
        sprintReloadState = SprintActive();
        StartReload();
    }
    // A weapon that is never reloaded is put away once empty.
    if (!doReload && !nonReloadWeapon && ammo < 1) {
        if (controller_) controller_->hideWeapon = true;
        // hideAnimState is set just after this, so the pull is cancelled on the first empty frame
        // and not on those that follow. The same flag blocks zoom and the automatic reload while
        // the weapon is away.
        if (!hideAnimState) CancelWeaponPull(true);
        hideAnimState = true;
    } else if (hideAnimState && ammo > 0) {
        hideAnimState = false;
        if (controller_) controller_->hideWeapon = false;
    }
}

void WeaponBehavior::LateUpdate() {
    if (!FrameGate()) return;
    UpdatePose();
    UpdateEffectsFade();
}

void WeaponBehavior::UpdatePose() {
    const float dt = Time::deltaTime();
    gunAngles.x = math::SmoothDamp(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, 0.14f, dt);
    gunAngles.y = math::SmoothDamp(gunAngles.y, gunAnglesTarget.y, gunAngleVel.y, 0.14f, dt);
    gunAngles.z = math::SmoothDamp(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, 0.14f, dt);
    weapRollAmtSmoothed = math::SmoothDamp(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, 0.1f, dt);
    const float strafe = input_ ? math::Clamp(input_->moveX, -1.f, 1.f) : 0.f;
    // The lean follows the stick by a share of the gap: 7 times a frame of 0.02 s is 0.14. The cap
    // of 1 keeps a long frame from overshooting.
    strafeSmoothed = math::Lerp(strafeSmoothed, strafe, std::min(1.f, 7.f * dt));
    // Drawn low by a switch, the weapon rises back into view (the procedural models have no
    // animation of their own for it).
    // Without a reload animation the weapon dips and tilts while it is reloaded.
    reloadDip_ = math::MoveTowards(reloadDip_, reloading && !animator_ ? 1.f : 0.f, dt * 4.f);
    // reloadDip_ moves by 4 a second, so the dip is full after a quarter of a second. With an
    // animator the weapon's own position is left untouched.
    if (!animator_) {
        const Vector3 p = transform().GetLocalPosition();
        const Vector3 rest(0, -kReloadDipDepth * reloadDip_, 0);
        // Once the weapon is this close to its rest the position is no longer written.
        if (glm::length(p - rest) > 1e-5f)
            transform().SetLocalPosition(glm::mix(p, rest, std::min(1.f, 10.f * dt)));
    }
    if (!weaponMesh) return;
    // Strafing right tilts the model to the negative side: full strafe with strafeRoll 3 and
    // rollSwayAmt 30 gives -3 degrees, added to the starting angle and the smoothed roll.
    const float roll =
        initialRollAngle + weapRollAmtSmoothed - strafeSmoothed * strafeRoll * rollSwayAmt / 30.f;
    weaponMesh->transform().SetLocalEulerAngles({gunAngles.x + kReloadTiltDegrees * reloadDip_, gunAngles.y,
                                                 gunAngles.z + roll + 2.f * kReloadTiltDegrees * reloadDip_});
    // Only z is changed, at 0.05 times 10, or 0.5 units a second, so a pull-back of 0.05 is gone
    // after 0.1 s.
    Vector3 p = weaponMesh->transform().GetLocalPosition();
    // The kick's pull-back eases out again.
    p.z = math::MoveTowards(p.z, initialMeshZ_, 0.05f * dt * 10.f);
    weaponMesh->transform().SetLocalPosition(p);
}

void WeaponBehavior::UpdateEffectsFade() {
    const float dt = Time::deltaTime();
    if (muzzleFlash && muzzleFlash->activeSelf()) {
        // The reduction is alpha lost per second, so a larger value fades faster: from alpha 1 a
        // flash lasts 0.5 s at 2 and about 0.15 s at 6.5.
        muzzleFlashColor.a -= muzzleFlashReduction * dt;
        if (muzzleFlashColor.a <= 0) {
            muzzleFlashColor.a = 0;
            muzzleFlash->SetActive(false);
        }
    }
    // The light first waits out muzzleLightDelay from its start, then counts down by
    // muzzleLightReduction a second and is switched off at 0.
    if (muzzleLightObj && muzzleLightObj->activeSelf() &&
        Time::time() - muzzleLightStart_ > muzzleLightDelay) {
        muzzleLightIntensity_ -= muzzleLightReduction * dt;
        if (muzzleLightIntensity_ <= 0) {
            muzzleLightIntensity_ = 0;
            muzzleLightObj->SetActive(false);
        }
    }
}
