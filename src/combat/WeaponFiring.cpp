/*
 * Carries a shot from the trigger to its results. Fire runs the checks, ending with the fire-rate
 * clock in SchedulerAllows, then starts the sound and the FireOneShot routine. That routine takes
 * the round, and for each pellet stores a spread direction in the shared member direction, from
 * which a melee sweep, a pooled projectile or a camera ray is resolved. Sweeps and rays end in
 * HitObject, which deals the damage and picks the effects, while a projectile takes its damage
 * with it at launch. ShowBloodText then floats the rolled number over a character that was hit.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "combat/CharacterDamage.h"
#include "combat/CombatHud.h"
#include "combat/FPSPlayer.h"
#include "combat/FloatingText.h"
#include "combat/GameLayers.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "combat/LocationDamage.h"
#include "combat/ObjectPool.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponDamageable.h"
#include "combat/WeaponEffects.h"
#include "combat/WeaponProjectile.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Localization.h"
#include "frontend/services/GameUtility.h"
#include "profile/ArchiveData.h"

using namespace engine;

namespace {

// Orange for a roll at or above the base damage.
const Color kHighRoll{1.f, 80.f / 255.f, 0.f, 0.f};
// Both colours start at alpha 0, so a number stays invisible until its path routine raises the
// alpha.
const Color kLowRoll{1.f, 1.f, 1.f, 0.f};

}  // namespace

// Each check returns without changing the fire times. SchedulerAllows comes last because it may
// move nextFireTime, which the sound and the next shot are then based on.
void WeaponBehavior::Fire() {
    const float now = Time::time();
    // 1. Something to fire, and a semi-automatic hold fires once.
    if (!meleeActive) {
        // A weapon with doReload lives off its clip, any other straight off ammo. FireOneShot
        // takes the round from the same counter that is tested here.
        const bool empty = doReload ? bulletsLeft <= 0 : ammo <= 0;
        if (empty) return;
        // semiState blocks a repeat while the trigger is held, unless the profile has auto-shoot
        // on.
        if (semiAuto && semiState && !ArchiveData::GetInstance().GetAutoShootIsOn()) return;
    }
    // 3. Under water only weapons made for it fire.
    if (HoldingBreath() && !meleeActive && !fireableUnderwater) {
        PlayEmptyClick();
        return;
    }
    // 4. A stepwise reload gives way only once the clip holds two steps.
    if (reloading) {
        // With the defaults, 50 per step against a clip of 30 is one whole refill, so nothing
        // fires during it, not even a quick melee. With steps of 1 and a clip of 8, firing needs 2
        // rounds in the clip and reloadTime passed since reloadEndTime.
        const bool stepwise = bulletsToReload < bulletsPerClip;
        if (!stepwise) return;
        if (bulletsLeft < bulletsToReload * 2 || now - reloadEndTime < reloadTime) return;
    }
    // 5-7. Able to shoot and not mid-switch, out of sprint recovery, drawn.
    const bool rackSwitching = rack_ && rack_->switching;
    // A release shot and a quick melee skip this check and the sprint recovery below, but still
    // wait for the draw time after them.
    if ((!canShoot || rackSwitching) && !doReleaseFire && !meleeActive) return;
    if (!doReleaseFire && !meleeActive && recoveryTime + recoveryTimeAmt > now) return;
    if (now <= startTime + readyTimeAmt) return;
    // 8. Fire rate.
    if (!SchedulerAllows()) return;

    firePitch = Random::Range(0.96f, 1.f);
    if (meleeActive) {
        if (meleeSnd && sources_.size() > 1) sources_[1]->PlayOneShot(meleeSnd);
    } else {
        // In slow motion the sound plays at once. At normal speed it is booked for nextFireTime,
        // so this must come before that time is advanced below.
        if (Time::timeScale() < 1.f) {
            if (fireSnd && !sources_.empty()) sources_[0]->PlayOneShot(fireSnd, firePitch);
        } else {
            PlayerAltAutoFireSources(nextFireTime);
        }
        if (bulletRpg2) bulletRpg2->SetActive(false);
    }
    // The planned time, not the frame's time, becomes the last shot: with nextFireTime 10.08 and
    // fireRate 0.097, the next one is planned for 10.177.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;

    // Only a stepwise reload gets this far while reloading. Its counters are reset before the
    // routine itself is stopped below, so the shot ends the reload.
    if (reloading && bulletsToReload < bulletsPerClip) {
        ResetStepwiseCounters();
        reloading = false;
    }
    // Only one shot routine runs at a time. A swing still waiting out its delay is dropped by the
    // next one.
    StopRoutine(shotRoutine_);
    StopReload();
    shotRoutine_ = StartRoutine(FireOneShot());
    ++shotsFired_;
    if (!IsMelee()) {
        ++bulletsJustFired;
        StartRoutine(MuzzFlash());
        if (spawnShell) StartRoutine(SpawnShell());
    }
    // The slow-motion check in SchedulerAllows measures from this time. Clearing doReleaseFire
    // below makes one release worth one shot.
    shootStartTime = now;
    shooting = true;
    doReleaseFire = false;
}

// Decides whether the next shot is due and leaves its planned time in nextFireTime. Fast weapons
// are timed by the audio clock, which lets their sounds be booked exactly. Slower ones, or a
// moment when that clock has not advanced, use game time.
bool WeaponBehavior::SchedulerAllows() {
    const double dsp = AudioSettings::dspTime();
    if (dsp > oldTime && fireRate < 0.3f) {
        time = dsp;
        audioClockFallback_ = false;
    } else {
        time = Time::timeAsDouble();
        // The two clocks do not share a zero point, so times kept from the audio clock mean
        // nothing here. They are cleared once, on entering the fallback.
        if (!audioClockFallback_) {
            audioClockFallback_ = true;
            lastFireTime = 0;
            nextFireTime = 0;
        }
    }
    oldTime = dsp;
    // With fireRate 0.097 and the last shot at 10.0, a call at 10.07 is refused and one at 10.08
    // passes, as the limit is 10.0776.
    if (time < lastFireTime + fireRate * 0.8) return false;
    // After a pause longer than firingPauseMinimumTime the plan is moved up to the present, so a
    // late shot is not booked in the past. In the example above nextFireTime becomes 10.08.
    if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
    // The audio clock need not slow down with the game, so slowed play must also wait fireRate in
    // game time.
    if (Time::timeScale() < 1.f && Time::time() - shootStartTime < fireRate) return false;
    // A shot may pass up to schedulingTime ahead of its planned moment, and its booked sound then
    // waits for that moment.
    return time > nextFireTime - schedulingTime;
}

// Successive shots alternate between sources 0 and 2, so a new shot does not cut off the tail of
// the one before. A start time already behind the audio clock is raised to the present.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    if (!fireSnd || sources_.size() < 3) return;
    AudioSource* s = altSource_ ? sources_[2] : sources_[0];
    altSource_ = !altSource_;
    s->clip = fireSnd;
    s->pitch = firePitch;
    s->PlayScheduled(std::max(playTime, AudioSettings::dspTime()));
}

void WeaponBehavior::PlayEmptyClick() {
    if (noammoSnd && sources_.size() > 1) sources_[1]->PlayOneShot(noammoSnd, sources_[1]->volume);
    ShowNoAmmoTips();
    shooting = false;
}

std::string WeaponBehavior::NoAmmoTipText() {
    return Localization::Instance().Text(kNoAmmoTipKey);
}

void WeaponBehavior::ShowNoAmmoTips() {
    // The first-time hint opens until the profile records it was seen.
    if (CombatHud* hud = CombatHud::Current())
        if (!ArchiveData::GetInstance().GetIsShowNoBullet()) hud->ShowNoBulletPlane();
    // The toast needs the UI root of a match or menu; a bare scene just logs it.
    if (!GameObject::FindWithTag(GameLayers::kUIRootTag)) {
        Log::Info("weapon: {}", NoAmmoTipText());
        return;
    }
    GameUtility::CreateDoMoveTips(NoAmmoTipText(), 0.5f);
}

// A routine rather than a plain call, because a swing has to wait for its blow to land before
// anything is cast.
Routine WeaponBehavior::FireOneShot() {
    // The copy keeps the choice of branch the same across the waits below, even if the member
    // changes meanwhile.
    const bool quickMelee = meleeActive;
    if (quickMelee && SprintActive()) co_await WaitSeconds(0.15);
    hitCount = 0;
    if (IsMelee() || quickMelee) {
        swingSide = !swingSide;
        SetTrigger(swingSide ? "SwingLeft" : "SwingRight");
        SetCameraTrigger(swingSide ? "CamSwingLeft" : "CamSwingRight");
        const float delay = quickMelee ? offhandMeleeDelay : meleeSwingDelay;
        if (delay > 0) co_await WaitSeconds(delay);
    } else {
        // One round is taken per shot, before the pellet loop, however many pellets it has.
        if (doReload)
            bulletsLeft -= 1;
        else
            ammo -= 1;
        if (burstState) burstShotsFired += 1;
    }

    for (float pellet = 0; pellet < static_cast<float>(projectileCount); pellet += 1) {
        direction = SprayDirection();
        const Vector3 camPos = CameraPosition();
        const Vector3 camFwd = CameraForward();
        const Vector3 chest = (player_ ? player_->transform().GetPosition() : camPos) +
                              (player_ ? player_->transform().Up() : math::kUp) * 0.8f;
        RaycastHit aim;
        const Vector3 aimDir = glm::normalize(camFwd + direction);
        // The aiming ray starts as far ahead of the camera as the camera is from the chest, so it
        // passes over whatever lies between the two. On a miss, a point about 20 units ahead
        // serves as the target. This only sets lookDirection; the hit rays below use direction.
        const Vector3 aimStart = camPos + camFwd * glm::length(camPos - chest);
        const Vector3 target = Physics::Raycast(aimStart, aimDir, aim, range, bulletMask)
                                   ? aim.point
                                   : camPos + (camFwd + direction) * 20.f;
        if (glm::length(target - chest) > 1e-5f) lookDirection = glm::normalize(target - chest);

        // One swing is one sweep, so the loop ends here whatever projectileCount says.
        if (IsMelee() || quickMelee) {
            ResolveMelee();
            break;
        }
        // Pool index 0 marks a weapon without a projectile, which hits by ray instead.
        if (projectilePoolIndex != 0) {
            LaunchProjectile();
            continue;
        }
        ResolveHitScan();
        if (useTracers) EmitTracers(direction);
    }
    // The kick comes after the rays: the shot goes where the crosshair was, the climb moves the
    // next one.
    if (!IsMelee() && !quickMelee && useWeaponKick) {
        WeaponKick();
        SetTrigger("Fire");
    }
    co_return;
}

void WeaponBehavior::ResolveHitScan() {
    // The ray starts at the camera, not at the muzzle, so a shot lands where the crosshair points.
    const Vector3 origin = CameraPosition();
    const Vector3 dir = glm::normalize(direction);
    RaycastHit hit;
    if (!Physics::Raycast(origin, dir, hit, range, bulletMask)) return;
    HitObject(hit, weaponLookDirection + direction, false);
    // Water takes the first hit and shows the splash. A second ray limited to liquidMask then
    // looks for what lies beneath, and its hit deals damage but shows no effects.
    if (hit.collider && hit.gameObject && hit.gameObject->CompareTag(GameLayers::kWaterTag)) {
        RaycastHit bottom;
        // Start just past the surface so the second ray does not meet it again.
        if (Physics::Raycast(hit.point + dir * 0.01f, dir, bottom, range, liquidMask))
            HitObject(bottom, direction, true);
    }
}

void WeaponBehavior::ResolveMelee() {
    // Reach depends on the kind of blow: an offhand strike of 1.5 sweeps a sphere 2.25 far.
    const float rangeAmt = meleeActive ? offhandMeleeRange : range;
    // Without a character controller, a body radius of 0.35 is assumed, which gives 0.105.
    float radius = 0.3f * 0.35f;
    if (controller_ && controller_->characterController())
        radius = 0.3f * controller_->characterController()->radius();
    const Vector3 dir = glm::normalize(weaponLookDirection + direction);
    const float heightMod = 1.f;
    RaycastHit hit;
    // The wide sweep forgives a slightly missed aim. The thin ray, limited to the plain range, is
    // tried only when the sweep finds nothing.
    if (Physics::SphereCast(CameraPosition(), radius, dir, hit, rangeAmt + rangeAmt * heightMod * 0.5f,
                            bulletMask) ||
        Physics::Raycast(CameraPosition(), dir, hit, rangeAmt, bulletMask))
        HitObject(hit, dir, false);
}

void WeaponBehavior::LaunchProjectile() {
    ObjectPool* pool = ObjectPool::instance;
    if (!pool) return;
    const Vector3 spawn = CameraPosition() + CameraForward() * projSpawnForward * bulletOffset;
    const Quaternion rot = camera_ ? camera_->GetRotation() : transform().GetRotation();
    GameObject* proj = pool->SpawnPooledObj(projectilePoolIndex, spawn, rot);
    if (!proj) return;
    // The projectile's layer stops colliding with the thrower's capsule.
    if (pool->objRegistry[static_cast<size_t>(projectilePoolIndex)].ignorePlayerCollision &&
        proj->layer() != GameLayers::Get().player)
        Physics::IgnoreLayerCollision(proj->layer(), GameLayers::Get().player);
    for (auto& c : proj->Components())
        if (auto* p = dynamic_cast<WeaponProjectile*>(c.get())) {
            p->SetLaunchDamage(static_cast<float>(damage));
            // The longer the hold, the shorter the fuse: with fuseTime 2, a hold of 0.25 leaves
            // 1.7 seconds and a full hold of 1 leaves 0.2.
            p->SetFuseTime(fuseTime * (1.f - fireHoldMult) + 0.2f);
        }
    if (auto* rb = proj->GetComponent<Rigidbody>()) {
        // A pooled body may still have the motion of its last flight, which would add to the new
        // impulse.
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
        // A charged throw grows with the hold but never starts from nothing: force 20, hold 0.5
        // and minimum 1.5 give 11.5.
        const float impulse =
            pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
        rb->AddForce(glm::normalize(direction) * impulse, ForceMode::Impulse);
        if (projRotUp > 0 || projRotSide > 0) {
            rb->maxAngularVelocity = 10;
            rb->AddTorque(proj->transform().Up() * Random::Range(projRotSide, 1.5f * projRotSide),
                          ForceMode::Impulse);
            rb->AddTorque(proj->transform().Right() * Random::Range(projRotUp, 1.5f * projRotUp),
                          ForceMode::Impulse);
        }
    }
    // The charge is cleared only after the fuse and the impulse have used it, so the next launch
    // starts from 0.
    fireHoldTimer = 0;
    fireHoldMult = 0;
}

// Returns a world direction that is not of unit length, so callers normalise it before casting.
// The spread is a sideways offset per unit forward: shotSpread 0.06 becomes 0.02 when zoomed and
// 0.015 when also crouched, or up to 1.5 cm aside per metre.
Vector3 WeaponBehavior::SprayDirection() {
    const bool selectableSemi = fireModeSelectable && semiAuto;
    float s;
    if (zoomed && !IsMelee())
        s = selectableSemi ? shotSpread / 5.f : shotSpread / 3.f;
    else
        s = selectableSemi ? shotSpread * 0.5f : shotSpread;
    shotSpreadAmt = Crouched() ? s * 0.75f : s;
    float a = 1.f;
    if (useRecoilIncrease) {
        // Long bursts widen the spread. With the defaults the factor is 1.2 up to the fourth
        // bullet, then 2 to the power 0.6, about 1.52, at the fifth.
        a = bulletsJustFired > shotsBeforeRecoil
                ? std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                           1.2f / aimDirRecoilIncrease)
                : 1.2f;
    }
    const float r1 = Random::value();
    const float r2 = Random::value();
    const Vector3 local{a * shotSpreadAmt * (1 - 2 * r1), a * shotSpreadAmt * (1 - 2 * r2), 1};
    return transform().TransformDirection(local);
}

void WeaponBehavior::HitObject(const RaycastHit& hit, const Vector3& directionArg, bool isSecondCast) {
    if (!hit.gameObject) return;
    isNeedBloodEffect = true;
    // Only bodies moved by the simulation are pushed. With a fixed step of 0.02 the divisor is 2,
    // so force 200 pushes with 100 times the direction.
    if (hit.rigidbody && hit.rigidbody->useGravity && !hit.rigidbody->isKinematic())
        hit.rigidbody->AddForceAtPosition(
            static_cast<float>(force) * directionArg / (Time::fixedDeltaTime() * 100.f), hit.point);
    // Set afresh for every hit, because the roll below overwrites it and would otherwise carry
    // over to the next pellet.
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
    GameObject& obj = *hit.gameObject;
    const int layer = obj.layer();
    const GameLayers& layers = GameLayers::Get();
    if (layer == layers.characters) {
        const float oldDamage = damageAmt;
        // A character takes up to 5 more or less than the base, so 10 becomes 5 to 15. The base is
        // kept to colour the number.
        damageAmt = Random::Range(damageAmt - 5.f, damageAmt + 5.f);
        if (HitBox* box = obj.GetComponent<HitBox>()) {
            // A hit box without an owner, or with a friendly one, takes no damage and shows no
            // number or effect.
            if (!box->myScript || box->myScript->isFriendly(0)) {
                isNeedBloodEffect = false;
                return;
            }
            box->Damage(damageAmt, 0, KillType::ShotGun);
            if (onCharacterHit) onCharacterHit(obj, damageAmt);
            if (player_) player_->UpdateHitTime();
            ShowBloodText(damageAmt, oldDamage, hit);
        } else if (CharacterDamage* cd = obj.GetComponent<CharacterDamage>()) {
            cd->ApplyDamage(damageAmt, {0, 0, 0}, transform().GetPosition(), &transform(), true, false,
                            nullptr, 0);
            if (onCharacterHit) onCharacterHit(obj, damageAmt);
            ShowBloodText(damageAmt, oldDamage, hit);
        } else if (LocationDamage* ld = obj.GetComponent<LocationDamage>()) {
            ld->ApplyDamage(damageAmt, {0, 0, 0}, transform().GetPosition(), &transform(), true, false);
            if (onCharacterHit) onCharacterHit(obj, damageAmt);
            ShowBloodText(damageAmt, oldDamage, hit);
        }
    } else if (layer == layers.breakable || layer == LayerTable::kDefaultLayer) {
        // The damage interface is not a Component, so it is found by casting each component. The
        // first match takes the unrolled base damage and ends the search.
        for (auto& c : obj.Components())
            if (auto* d = dynamic_cast<WeaponDamageable*>(c.get())) {
                d->ApplyDamage(damageAmt);
                if (player_) player_->UpdateHitTime();
                break;
            }
    }

    if (isSecondCast || !isNeedBloodEffect) return;
    WeaponEffects* fx = WeaponEffects::instance;
    if (!fx) return;
    const bool melee = IsMelee() || meleeActive;
    // Pellets each play their own impact, so a weapon with two or more is turned down to keep the
    // sum bearable.
    const float volume = melee ? 1.f : projectileCount >= 2 ? 0.2f : semiAuto ? 1.f : 0.8f;
    // Bots' body parts are tagged as hit boxes: they bleed, so they share the per-shot cap.
    if (obj.CompareTag(GameLayers::kFleshTag) || obj.CompareTag(GameLayers::kHitBoxTag)) {
        // FireOneShot resets this count, so eight pellets in one body show three blood effects,
        // while all eight still do damage.
        hitCount += 1;
        if (hitCount <= 3) {
            RaycastHit at = hit;
            // Drawn 0.2 towards the camera so the blood is not hidden inside the body.
            at.point = hit.point - CameraForward() * 0.2f;
            fx->ImpactEffects(at, melee, volume);
        }
    } else if (NeedBulletHole) {
        fx->ImpactEffects(hit, melee, volume);
        // Trigger volumes get the impact but no mark, as they have no solid surface to hold one.
        if (hit.collider && !hit.collider->isTrigger()) fx->BulletMarks(hit);
    }
}

void WeaponBehavior::ShowBloodText(float amount, float oldDamage, const RaycastHit& hit) {
    ObjectPool* pool = ObjectPool::instance;
    if (!pool) return;
    GameObject* number = pool->SpawnPooledObj(kFloatingNumberPool, hit.point, Quaternion{1, 0, 0, 0});
    if (!number) return;
    Camera* cam = Camera::main();
    const Vector3 camPos = cam ? cam->transform().GetPosition() : CameraPosition();
    // Grows with distance to stay readable: at 12 units the scale is 2, and within 6 it stays 1.
    const float k = std::max(1.f, glm::length(camPos - hit.point) / 6.f);
    number->transform().SetLocalScale({k, k, 1});
    // The target is the camera's position mirrored through the number, so its forward axis points
    // away from the viewer.
    number->transform().LookAt(number->transform().GetPosition() -
                               (camPos - number->transform().GetPosition()));
    FloatingText* label = number->GetComponent<FloatingText>();
    if (label) {
        // The fraction is cut off, not rounded: 9.8 shows as 9.
        label->text = std::to_string(static_cast<int>(amount));
        label->color = amount >= oldDamage ? kHighRoll : kLowRoll;
    }
    // The number hops up to a random side and then drops. The offsets are turned by its rotation,
    // so the side is as seen from the camera.
    const float sd = Random::value() > 0.5f ? 1.f : -1.f;
    const Quaternion rot = number->transform().GetRotation();
    const Vector3 p0 = number->transform().GetPosition();
    const Vector3 p1 = p0 + rot * Vector3(sd * Random::Range(0.2f, 0.5f), 0.2f, 0);
    const Vector3 p2 = p0 + rot * Vector3(sd * Random::Range(0.5f, 0.8f), Random::Range(-0.2f, 0.f), 0);
    // Everything is passed as a parameter because a coroutine copies those into its own frame.
    // Captures would die with this temporary lambda at the end of the statement, while the routine
    // runs on.
    StartRoutine([](Ref<GameObject> obj, Vector3 a, Vector3 b, Vector3 c) -> Routine {
        double t = 0;
        while (t < 1.0) {
            co_await NextFrame();
            t += Time::deltaTime();
            GameObject* g = obj.Get();
            // The number can be destroyed during the flight, so it is looked up again after each
            // wait.
            if (!g) co_return;
            // Capped at 1 so a long last frame ends exactly on the final point.
            const float u = static_cast<float>(std::min(t, 1.0));
            // Linear along the two legs of the path, each taking half the second.
            const Vector3 p = u < 0.5f ? glm::mix(a, b, u * 2.f) : glm::mix(b, c, (u - 0.5f) * 2.f);
            g->transform().SetPosition(p);
            if (auto* ft = g->GetComponent<FloatingText>()) {
                // Alpha is 0.5 at u 0.2, stays at 1 from 0.4 to 0.9, then begins to fall.
                const float alpha = u < 0.4f   ? u / 0.4f
                                    : u < 0.9f ? 1.f
                                               : std::max(0.f, 1.f - (u - 0.9f) / 0.6f);
                ft->color.a = alpha;
            }
        }
        // It must go back to the same pool index it was spawned from.
        if (GameObject* g = obj.Get())
            if (ObjectPool::instance) ObjectPool::instance->RecyclePooledObj(kFloatingNumberPool, g);
    }(Ref<GameObject>(number), p0, p1, p2));
}
