#pragma once

#include <functional>
#include <string>
#include <vector>

#include "combat/GameLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class FirstPersonController;
class FirstPersonLook;
class GameObject;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace engine
class FPSPlayer;
class InputControl;
class PlayerWeapons;

// One weapon of the player's rack, on its own object under the camera's weapon root. Only the
// weapon in hand is active; it reads the player's input record (InputControl) every frame and
// turns it into shots, reloads, recoil and effects.
//
// Set-up (Awake) finds, among the parents, the player (FPSPlayer), his movement and look
// controllers and the camera (the look controller's object, else the first Camera above, else
// the parent); each may be absent and the steps needing it are skipped. The input record is the
// one among the parents, else the first in the scene. Three audio sources are made on the
// weapon: 0 fire (and first alternate), 1 other sounds, 2 second alternate fire source.
// InitSkinAndUpdate runs last, so catalogue and character bonuses land on the clamped template
// values exactly once.
//
// Per-frame work happens only while the match is in play (or no match runs) and the time scale
// and frame time are not 0.
class WeaponBehavior : public engine::Component {
public:
    static constexpr int kFloatingNumberPool = 6;
    static constexpr float kLevelSettleSeconds = 2.f;
    // How far a weapon without a reload animation dips and tilts while reloading.
    static constexpr float kReloadDipDepth = 0.04f;
    static constexpr float kReloadTiltDegrees = 14.f;

    // --- firing configuration
    bool NeedAssit = true;
    bool NeedBulletHole = true;
    int weaponNumber = 0;
    int ammo = 150;
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int maxAmmo = 999;
    int damage = 10;
    float damageAmt = 0;
    int force = 200;
    float range = 100;
    float fireRate = 0.097f;
    int projectileCount = 1;
    int hitCount = 0;
    int projectilePoolIndex = 0;
    float bulletOffset = 1;
    engine::GameObject* bulletRpg2 = nullptr;
    float projSpawnForward = 0.5f;
    float projectileForce = 0;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projRotUp = 0;
    float projRotSide = 0;
    bool fireOnRelease = false;
    float pullTime = 0.5f;
    float releaseTime = 0.5f;
    float maxHoldTime = 3;
    float fireHoldTimer = 0;
    float fireHoldMult = 0;
    float fuseTime = 2;
    bool fireModeSelectable = false;
    bool semiAuto = false;
    bool burstFire = false;
    int burstShots = 3;
    float meleeSwingDelay = 0;
    bool offhandMeleeAttack = false;
    float offhandMeleeDamage = 100;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDelay = 0.15f;
    float meleeAttackTime = 0.3f;
    bool meleeIfNoAmmo = false;
    float shotSpread = 0;
    float shotSpreadAmt = 0;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float aimDirRecoilIncrease = 2;
    int bulletsJustFired = 0;
    // Everything but ignore-raycast and the enemies' label volumes, which only the health label reads.
    int bulletMask =
        ~engine::LayerMask::GetMask({engine::LayerTable::kIgnoreRaycastLayer, GameLayers::Get().enemyLabel});
    int liquidMask = 0;
    bool isNeedBloodEffect = true;
    bool fireableUnderwater = false;
    // The catalogue weapon this template is (its display name); shown by the firing range.
    std::string weaponName = "USP";
    std::string displayName;
    bool isGrenadeWeapon = false;

    // --- trigger state
    bool canShoot = true;
    bool shooting = false;
    bool semiState = false;
    bool burstState = false;
    bool burstHold = false;
    int burstShotsFired = 0;
    bool cantFireState = false;
    bool doReleaseFire = false;
    bool meleeActive = false;
    bool pullAnimState = false;
    bool fireOnReleaseState = false;
    bool swingSide = false;
    float shootStartTime = -16;
    float startTime = 0;
    float readyTimeAmt = 0;
    float recoveryTime = 0;
    float recoveryTimeAmt = 0;
    float meleeStartTime = -16;
    float pullStartTime = -16;
    float releaseStartTime = -16;
    double nextFireTime = 0;
    double lastFireTime = 0;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    double time = 0;
    double oldTime = 0;
    float oldTimeChecked = 0;
    bool audioDisabled = false;
    float firePitch = 1;
    engine::Vector3 direction{0, 0, 1};
    engine::Vector3 lookDirection{0, 0, 1};
    engine::Vector3 weaponLookDirection{0, 0, 1};

    // --- reload
    bool doReload = true;
    bool nonReloadWeapon = false;
    float reloadTime = 1.75f;
    float reloadLastTime = 1.2f;
    float reloadStartTime = -16;
    float reloadEndTime = -16;
    float reloadLastStartTime = -16;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    bool reloading = false;
    bool sprintReloadState = false;
    bool lastReload = false;
    bool reloadWhileSprinting = false;
    float readyTime = 0.6f;
    float offhandThrowReadyMod = 0.4f;
    bool isOffhandThrow = false;
    bool grenadeThrownState = false;

    // --- recoil and view climb
    bool useWeaponKick = true;
    float kickUp = 7;
    float kickSide = 2;
    float kickRoll = 15;
    float kickUpAmt = 0;
    float kickSideAmt = 0;
    float kickRollAmt = 20;
    float randZkick = 0;
    engine::Quaternion kickRotation{1, 0, 0, 0};
    bool useViewClimb = false;
    float viewClimbUp = 1;
    float viewClimbSide = 1;
    float viewClimbRight = 0.75f;
    float viewKickIncrease = 1.75f;
    float kickBackAmtUnzoom = -0.025f;
    float kickBackAmtZoom = -0.0175f;
    // Last view-climb growth and amounts handed to the look controller.
    float viewClimbGrowth = 0;

    // --- zoom, sprint, hide
    bool canZoom = true;
    // 0 hold, 1 toggle, 2 both.
    int zoomMode = 2;
    float zoomFOV = 40;
    bool cantMoveOnZoom = false;
    // The crosshair stays on screen while zoomed (scoped weapons hide it).
    bool showZoomedCrosshair = true;
    bool zoomed = false;
    bool sprintAnimState = false;
    bool sprintState = false;
    bool hideAnimState = false;
    float sprintSwitchTime = -16;

    // --- weapon pose
    engine::Vector3 gunAnglesTarget{0, 0, 0};
    engine::Vector3 gunAngles{0, 0, 0};
    engine::Vector3 gunAngleVel{0, 0, 0};
    float weapRollAmt = 0;
    float weapRollAmtSmoothed = 0;
    float rollAngleVel = 0;
    float initialRollAngle = 0;
    float rollSwayAmt = 30;
    float strafeRoll = 0.5f;
    float strafeSmoothed = 0;

    // --- effects
    engine::GameObject* muzzleFlash = nullptr;
    engine::Color muzzleFlashColor{1, 1, 1, 0};
    float muzzleFlashReduction = 6.5f;
    // A glow object at the muzzle, lit while its intensity lasts.
    engine::GameObject* muzzleLightObj = nullptr;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100;
    bool useMuzzleSmoke = true;
    engine::ParticleSystem* muzzleSmokeParticles = nullptr;
    engine::Vector3 muzzleSmokeOffset{0.1f, -0.08f, 0};
    float muzzleSmokeAlpha = 0.25f;
    bool useBarrelSmoke = true;
    int barrelSmokeShots = 8;
    engine::ParticleSystem* barrelSmokeParticles = nullptr;
    float barrelSmokeDuration = 0.35f;
    float smokeForward = 0.15f;
    bool useTracers = true;
    int tracerPoolIndex = 7;
    engine::Vector3 tracerOffset{0.08f, -0.08f, 0.4f};
    float tracerDist = 60;
    float tracerSwimDist = 8;
    bool spawnShell = false;
    int shellRBPoolIndex = 8;
    engine::Transform* shellEjectPosition = nullptr;
    engine::Vector3 shellScale{1, 1, 1};
    float shellEjectDelay = 0;
    float shellForce = 0.2f;
    float shellUp = 0.75f;
    float shellSide = 1;
    float shellForward = 0.1f;

    // --- sounds
    engine::AudioClipPtr fireSnd;
    engine::AudioClipPtr reloadSnd;
    engine::AudioClipPtr reloadLastSnd;
    engine::AudioClipPtr noammoSnd;
    engine::AudioClipPtr readySnd;
    engine::AudioClipPtr meleeSnd;
    engine::AudioClipPtr pullSnd;
    float fireVolume = 0.9f;

    // Told of every damaging hit on a character: the object hit and the rolled damage.
    std::function<void(engine::GameObject&, float)> onCharacterHit;

    // The hand-and-weapon model, made from the first GetHandsWeaponModels(weaponName) entry.
    engine::GameObject* weaponMesh = nullptr;
    // Where the model is created; the weapon's own object when not set.
    engine::Transform* spawnPoint = nullptr;

    ~WeaponBehavior() override;
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    void InitSkinAndUpdate();
    void InitializeWeapon();
    void Fire();
    engine::Routine FireOneShot();
    engine::Vector3 SprayDirection();
    void HitObject(const engine::RaycastHit& hit, const engine::Vector3& directionArg, bool isSecondCast);
    void ShowBloodText(float damageAmt, float oldDamage, const engine::RaycastHit& hit);
    void ShowNoAmmoTips();
    void PlayerAltAutoFireSources(double playTime);

    engine::Routine Reload();
    bool CheckForReload();
    void WeaponKick();
    void CancelWeaponPull(bool neutralAnim);
    engine::Routine ShowRpgBullet();
    engine::Routine MuzzFlash();
    engine::Routine BarrelSmoke();
    void EmitTracers(const engine::Vector3& tracerDirection);
    engine::Routine SpawnShell();

    // The out-of-ammunition tip: the text of kNoAmmoTipKey in the current language.
    static constexpr const char* kNoAmmoTipKey = "hud.noAmmo";
    static std::string NoAmmoTipText();

    bool IsMelee() const { return meleeSwingDelay != 0; }
    bool IsReloadRunning() const;
    // Counters the firing range and the HUD read.
    int shotsFired() const { return shotsFired_; }
    int reloadsDone() const { return reloadsDone_; }
    engine::Transform* cameraTransform() const { return camera_; }
    engine::FirstPersonLook* look() const { return look_; }

private:
    bool FrameGate() const;
    bool IsAlive() const;
    void UpdateTriggers();
    void UpdateChargeAndRelease();
    void UpdateReloadStart();
    void UpdateSprintState();
    void UpdateZoom();
    void UpdateEffectsFade();
    void UpdatePose();
    void StartReload();
    void StopReload();
    void FillClipFromAmmo();
    void ResetStepwiseCounters();
    void LaunchProjectile();
    void ResolveHitScan();
    void ResolveMelee();
    bool SchedulerAllows();
    void PlayEmptyClick();
    void ChangeHandSkins();
    void SetTrigger(const char* trigger);
    void SetCameraTrigger(const char* trigger);
    void OnVolumeChanged();
    bool Crouched() const;
    bool Moving() const;
    bool SprintActive() const;
    bool HoldingBreath() const;
    float LevelTime() const;
    bool FireHeld() const;
    engine::Vector3 CameraPosition() const;
    engine::Vector3 CameraForward() const;

    InputControl* input_ = nullptr;
    FPSPlayer* player_ = nullptr;
    // The rack the weapon hangs in; absent on the range and in bare tests.
    PlayerWeapons* rack_ = nullptr;
    engine::FirstPersonController* controller_ = nullptr;
    engine::FirstPersonLook* look_ = nullptr;
    engine::Transform* camera_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::Animator* cameraAnimator_ = nullptr;
    std::vector<engine::AudioSource*> sources_;
    bool altSource_ = false;
    engine::RoutineId shotRoutine_;
    engine::RoutineId reloadRoutine_;
    bool barrelSmokeActive_ = false;
    bool emptyClickArmed_ = true;
    bool audioClockFallback_ = false;
    float zoomPressTime_ = 0;
    float levelStart_ = 0;
    float muzzleLightIntensity_ = 0;
    float muzzleLightStart_ = -16;
    bool lastFireHeld_ = false;
    int shotsFired_ = 0;
    int reloadsDone_ = 0;
    float initialMeshZ_ = 0;
    float reloadDip_ = 0;
};
