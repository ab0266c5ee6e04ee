/*
 * Refills the clip and produces what a shot shows and does to the view: kick, flash, smoke, tracer
 * and shell. Reload is a routine whose handle sits in reloadRoutine_, so StartReload and
 * StopReload can cut it off at a wait. It moves rounds from ammo to bulletsLeft, either a whole
 * clip at once or bulletsToReload at a time. The shot effects share bulletsJustFired, which drives
 * both the growth of the recoil and the start of the barrel smoke.
 */
#include <algorithm>
#include <cmath>

#include "combat/ObjectPool.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

// Ends a running reload first, so that two routines never load the same clip side by side.
void WeaponBehavior::StartReload() {
    StopRoutine(reloadRoutine_);
    reloadRoutine_ = StartRoutine(Reload());
}

// Stops only the routine: the counters stay as they were, and ResetStepwiseCounters clears those
// of a stepwise weapon.
void WeaponBehavior::StopReload() {
    StopRoutine(reloadRoutine_);
    reloadRoutine_ = {};
}

bool WeaponBehavior::CheckForReload() {
    if (IsReloadRunning() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip ||
        Time::time() - shootStartTime <= fireRate || FireHeld())
        return false;
    StartReload();
    // Reload has guards of its own and may end without loading, so the answer comes from the state
    // after the start.
    return IsReloadRunning() || reloading;
}

// Moves rounds without changing their sum. With a clip of 30 holding 12, 18 are needed: a reserve
// of 50 gives 30 and 32 left, a reserve of 10 gives 22 and 0.
void WeaponBehavior::FillClipFromAmmo() {
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (ammo < bulletsNeeded) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    }
    reloading = false;
}

void WeaponBehavior::ResetStepwiseCounters() {
    if (bulletsToReload == bulletsPerClip) return;
    reloadStartTime = -16;
    reloadEndTime = -16;
    reloadLastStartTime = -16;
    // Reload skips the wait before its first step only while this is 0; a count left from a
    // stopped reload would delay that step.
    bulletsReloaded = 0;
    lastReload = false;
}

Routine WeaponBehavior::Reload() {
    // One pass per step: a stepwise reload stays this one routine, so stopping it (a shot, a
    // sprint, a switch) stops every step still to come.
    for (;;) {
        const bool sprintingFast = SprintActive() && input_ &&
                                   (std::fabs(input_->moveX) > 0.75f || std::fabs(input_->moveY) > 0.75f) &&
                                   !reloadWhileSprinting;
        // Tested again before each step, so a stepwise reload also ends here once the player
        // sprints or starts a melee attack.
        if (meleeActive || hideAnimState || LevelTime() < kLevelSettleSeconds || sprintingFast || ammo <= 0)
            co_return;

        zoomed = false;
        const bool wholeClip = bulletsToReload == bulletsPerClip;
        if (wholeClip) {
            if (reloadSnd && sources_.size() > 1) sources_[1]->PlayOneShot(reloadSnd);
            // The slot is tested before the clip size: slots 5 to 7 take the first trigger
            // whatever they hold, while elsewhere a clip of 17 takes the second and one of 18 the
            // third.
            SetCameraTrigger(weaponNumber >= 5 && weaponNumber <= 7 ? "CamReloadAK47"
                             : bulletsPerClip <= 17                 ? "CamReloadPistol"
                                                                    : "CamReloadMP5");
            SetTrigger("Reload");
            StartRoutine(ShowRpgBullet());
        }
        reloading = true;
        reloadStartTime = Time::time();
        burstState = false;
        burstShotsFired = 0;
        // The first step of a stepwise reload loads at once; the later ones wait, as does a whole
        // clip.
        if (wholeClip || bulletsReloaded > 0) co_await WaitSeconds(reloadTime);

        // Worked out after the wait, because the clip may have changed during it.
        bulletsNeeded = bulletsPerClip - bulletsLeft;
        if (wholeClip) {
            FillClipFromAmmo();
            ++reloadsDone_;
            reloadEndTime = Time::time();
            co_return;
        }

        bool ends = false;
        if (bulletsNeeded <= 0) {
            reloading = false;
            bulletsReloaded = 0;
            co_return;
        }
        // The smaller value keeps the clip from overfilling: with 6 of 8 loaded and steps of 3,
        // only 2 go in.
        int load = std::min(bulletsNeeded, bulletsToReload);
        if (ammo <= load) {
            load = ammo;
            ends = true;
        }
        // This step fills the clip. With 6 of 8 loaded and steps of 1, the first pass needs 2 and
        // goes on, the second needs 1 and ends.
        if (bulletsNeeded <= bulletsToReload) ends = true;
        bulletsLeft += load;
        ammo -= load;
        bulletsReloaded += load;
        SetTrigger("Reload");
        SetCameraTrigger("CamReloadSingle");
        StartRoutine(ShowRpgBullet());
        // Scaled by timeScale so the sound slows with the game; set before either clip is played
        // on this source.
        if (sources_.size() > 1) sources_[1]->pitch = Random::Range(0.95f, 1.f) * Time::timeScale();
        reloadEndTime = Time::time();
        if (!ends && ammo > 0) {
            if (reloadSnd && sources_.size() > 1) sources_[1]->PlayOneShot(reloadSnd);
            continue;
        }
        if (reloadLastSnd && sources_.size() > 1) sources_[1]->PlayOneShot(reloadLastSnd);
        SetTrigger("Neutral");
        SetTrigger("Pump");
        reloadLastStartTime = Time::time();
        reloading = false;
        lastReload = true;
        ++reloadsDone_;
        // Reset before the closing wait, so a reload stopped during that wait still lets the next
        // one load its first step at once.
        bulletsReloaded = 0;
        co_await WaitSeconds(reloadLastTime);
        lastReload = false;
        co_return;
    }
}

// Reload starts this without awaiting it, so the delay adds nothing to the reload time.
Routine WeaponBehavior::ShowRpgBullet() {
    co_await WaitSeconds(0.3);
    if (bulletRpg2) bulletRpg2->SetActive(true);
}

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    fireHoldTimer = 0;
    fireHoldMult = 0;
    pullAnimState = false;
    fireOnReleaseState = false;
    doReleaseFire = false;
    if (neutralAnim) SetTrigger("Neutral");
}

void WeaponBehavior::WeaponKick() {
    const bool prone = false;
    if ((zoomed || prone) && !IsMelee()) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        // Fired from the hip, the gun rolls half as much but kicks 1.75 times as far up and
        // sideways, or 2.75 times when moving crouched.
        kickRollAmt = kickRoll * 0.5f;
        const float f = Crouched() && Moving() ? 2.75f : 1.75f;
        kickUpAmt = kickUp * f;
        kickSideAmt = kickSide * f;
    }
    // Sideways the kick may go either way, upwards it keeps a minimum: a kickUpAmt of 4 gives 6 to
    // 8.
    const float s = Random::Range(-2.f * kickSideAmt, 2.f * kickSideAmt);
    const float u = Random::Range(1.5f * kickUpAmt, 2.f * kickUpAmt);
    // A random side, with at least half the strength: a kickRollAmt of 4 gives -4 to -2 or 2 to 4,
    // never a value near 0.
    const float roll = Random::value() <= 0.5f ? Random::Range(-kickRollAmt, -0.5f * kickRollAmt)
                                               : Random::Range(0.5f * kickRollAmt, kickRollAmt);
    randZkick = 1.5f * roll;
    if (camera_) {
        kickRotation = math::Euler(camera_->GetLocalEulerAngles() - Vector3(u, s, 0));
        // Each shot turns the camera a tenth of the way to the kicked rotation.
        camera_->SetLocalRotation(math::Slerp(camera_->GetLocalRotation(), kickRotation, 0.1f));
    }
    if (weaponMesh) {
        Vector3 p = weaponMesh->transform().GetLocalPosition();
        p.z += zoomed ? kickBackAmtZoom : kickBackAmtUnzoom;
        weaponMesh->transform().SetLocalPosition(p);
    }
    if (!useViewClimb) return;
    float e = 1.f;
    // Up to shotsBeforeRecoil the factor is 1.2, then it grows with each shot. With a limit of 4
    // and a viewKickIncrease of 1.2 the exponent is 1, so counts of 5 and 6 give 2 and 3.
    if (useRecoilIncrease) {
        e = prone ? 0.5f
            : bulletsJustFired > shotsBeforeRecoil
                ? std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                           1.2f / viewKickIncrease)
                : 1.2f;
    }
    viewClimbGrowth = e;
    // The factor is divided by 6, so 1.2 gives a fifth of the plain climb and 6 gives all of it.
    const float up = useRecoilIncrease ? e / 6.f * (u * 0.125f * viewClimbUp) : u * 0.125f * viewClimbUp;
    // The part from s swings to both sides, while viewClimbRight is a steady drift added to it.
    const float side = useRecoilIncrease ? e * 0.5f * (s * 0.25f * viewClimbSide + viewClimbRight)
                                         : s * 0.25f * viewClimbSide + viewClimbRight;
    if (!look_) return;
    if (viewClimbUp > 0) look_->recoilY += up;
    if (viewClimbSide > 0 || viewClimbRight > 0) look_->recoilX += side;
}

Routine WeaponBehavior::MuzzFlash() {
    if (muzzleFlash) {
        muzzleFlashColor = Color{1, 1, 1, Random::Range(0.4f, 0.5f)};
        muzzleFlash->SetActive(true);
        muzzleFlash->transform().SetLocalRotation(math::Euler(0, 0, Random::Range(0.f, 360.f)));
        for (ParticleSystem* ps : muzzleFlash->GetComponentsInChildren<ParticleSystem>()) {
            // Stopping first restarts the effect when the next shot comes while it still plays.
            ps->Stop(true);
            ps->Play();
        }
    }
    if (!HoldingBreath()) {
        if (muzzleLightObj) {
            muzzleLightObj->SetActive(true);
            muzzleLightIntensity_ = 8;
            muzzleLightStart_ = Time::time();
        }
        if (useMuzzleSmoke && muzzleSmokeParticles && camera_) {
            Vector3 p = CameraPosition() + CameraForward() * smokeForward;
            if (!zoomed) p += camera_->Right() * muzzleSmokeOffset.x + camera_->Up() * muzzleSmokeOffset.y;
            muzzleSmokeParticles->transform().SetPosition(p);
            muzzleSmokeParticles->startColor.a = muzzleSmokeAlpha;
            muzzleSmokeParticles->Emit(1);
        }
    }
    // The flag keeps one smoke routine at a time. With barrelSmokeShots at 5, smoke starts once
    // bulletsJustFired is 4.
    if (useBarrelSmoke && bulletsJustFired + 1 >= barrelSmokeShots && !barrelSmokeActive_ &&
        barrelSmokeParticles)
        StartRoutine(BarrelSmoke());
    co_return;
}

Routine WeaponBehavior::BarrelSmoke() {
    barrelSmokeActive_ = true;
    co_await WaitSeconds(0.45);
    const float end = Time::time() + barrelSmokeDuration;
    while (Time::time() < end) {
        // Smoke pauses while shots follow each other closely, but the end time is not pushed back.
        const bool firing = FireHeld() && Time::time() - shootStartTime < 0.1f;
        if (!meleeActive && !SprintActive() && !pullAnimState && !firing && barrelSmokeParticles && camera_) {
            barrelSmokeParticles->transform().SetPosition(CameraPosition() + CameraForward() * smokeForward);
            // The cast drops fractions, so low rates would emit nothing: 30 per second over 0.02 s
            // is 0.6, raised to 1.
            barrelSmokeParticles->Emit(
                std::max(1, static_cast<int>(barrelSmokeParticles->emissionRate * Time::deltaTime())));
        }
        co_await NextFrame();
    }
    barrelSmokeActive_ = false;
}

namespace {
constexpr float kTracerWidthPerMetre = 0.0028f;
}  // namespace

void WeaponBehavior::EmitTracers(const Vector3& tracerDirection) {
    ObjectPool* pool = ObjectPool::instance;
    if (!pool || !camera_) return;
    const Vector3 eye = CameraPosition();
    const Vector3 dir = glm::normalize(weaponLookDirection + tracerDirection);
    const float dist = HoldingBreath() ? tracerSwimDist : tracerDist;
    // The streak leaves the gun's muzzle (the offset stands in for a model without one) and meets
    // the shot's own line where it ends, so it reads as coming from the weapon, not the screen.
    Vector3 start = eye;
    Transform* muzzle = weaponMesh ? weaponMesh->transform().Find("Muzzle") : nullptr;
    if (zoomed)
        start += camera_->Forward() * smokeForward;
    else if (muzzle && weaponMesh->activeInHierarchy())
        start = muzzle->GetPosition();
    else
        start += camera_->Right() * tracerOffset.x + camera_->Up() * tracerOffset.y +
                 camera_->Forward() * tracerOffset.z;
    RaycastHit hit;
    // Measured from the eye, not the muzzle, so the streak ends where the line of sight hits, or
    // at full distance on a miss.
    const float reach = Physics::Raycast(eye, dir, hit, dist, bulletMask) ? hit.distance : dist;
    const Vector3 end = eye + dir * reach;
    GameObject* tracer =
        pool->SpawnPooledObj(tracerPoolIndex, start, math::LookRotation(glm::normalize(end - start)));
    if (!tracer) return;
    if (auto* line = tracer->GetComponent<LineRenderer>()) {
        // As wide as a couple of pixels all along: width grows with the distance from the eye.
        line->startWidth = kTracerWidthPerMetre * glm::length(start - eye);
        // A hit 50 m away gives a width of 0.14.
        line->endWidth = kTracerWidthPerMetre * reach;
        line->SetPositions(start, end);
    }
}

Routine WeaponBehavior::SpawnShell() {
    if (shellEjectDelay > 0) co_await WaitSeconds(shellEjectDelay);
    ObjectPool* pool = ObjectPool::instance;
    if (!pool || !shellEjectPosition) co_return;
    GameObject* shell = pool->SpawnPooledObj(shellRBPoolIndex, shellEjectPosition->GetPosition(),
                                             shellEjectPosition->GetRotation());
    if (!shell) co_return;
    shell->transform().SetLocalScale(shellScale);
    if (auto* rb = shell->GetComponent<Rigidbody>()) {
        // A pooled shell may still carry the speed of its last use, which would add to the new
        // impulse.
        rb->SetVelocity({0, 0, 0});
        // Random spread in the weapon's own axes, 0.7 to 1.1 of the sideways value for example;
        // TransformDirection then turns it into world space.
        const Vector3 local{shellSide * (0.7f + 0.4f * Random::value()),
                            shellUp * (0.6f + 0.5f * Random::value()),
                            shellForward * (0.4f + 0.2f * Random::value())};
        rb->AddForce(transform().TransformDirection(local) * shellForce, ForceMode::Impulse);
    }
}
