/*
 * Meters out a bot's shots and hands them on as ShotRequests instead of making bullets. One clock,
 * nextShot_, holds back both the next round and the next burst, while the clip and the reload flag
 * gate firing separately. Fire does the aiming spread and the accounting. StartReload merely sets
 * a deadline that Update acts on, so the component has to keep updating for a reload to finish.
 */
#include "engine/ai/SoldierGun.h"

#include <algorithm>
#include <cmath>

#include "engine/ai/AISystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(SoldierGun);

void SoldierGun::Configure(ConfigReader& reader) {
    reader.Field("shooterId", shooterId);
    reader.Reference("muzzle", muzzle);
    reader.Field("muzzleHeight", muzzleHeight);
    reader.Field("rateOfFire", rateOfFire);
    reader.Field("burstMin", burstMin);
    reader.Field("burstMax", burstMax);
    reader.Field("burstPauseMin", burstPauseMin);
    reader.Field("burstPauseMax", burstPauseMax);
    reader.Field("clipSize", clipSize);
    reader.Field("reloadTime", reloadTime);
    reader.Field("range", range);
    reader.Field("spread", spread);
    reader.Field("projectile", projectile);
    // Written as a negated comparison so that NaN fails too; Fire divides by this value.
    if (!(rateOfFire > 0)) reader.Fail("rateOfFire", "must be positive");
    if (burstMin < 1 || burstMax < burstMin) reader.Fail("burstMin", "bursts need 1 <= burstMin <= burstMax");
    if (burstPauseMin < 0 || burstPauseMax < burstPauseMin)
        reader.Fail("burstPauseMin", "pauses need 0 <= burstPauseMin <= burstPauseMax");
    if (clipSize < 1) reader.Fail("clipSize", "must be at least 1");
    if (reloadTime < 0) reader.Fail("reloadTime", "must not be negative");
    if (!(range > 0)) reader.Fail("range", "must be positive");
    if (spread < 0) reader.Fail("spread", "must not be negative");
}

void SoldierGun::Awake() {
    bulletsLeft_ = clipSize;
    NewBurst();
}

// Again once code that created the gun has set its clip.
void SoldierGun::Start() {
    bulletsLeft_ = clipSize;
}

void SoldierGun::NewBurst() {
    burstLeft_ = Random::Range(burstMin, burstMax + 1);
}

void SoldierGun::ResetBurst() {
    NewBurst();
    // Cuts short a pause or rate wait still running. A time already past is kept, so the gun is
    // ready at once either way, if it has rounds and is not reloading.
    nextShot_ = std::min(nextShot_, Time::timeAsDouble());
}

Vector3 SoldierGun::MuzzlePosition() const {
    if (muzzle) return muzzle->GetPosition();
    return transform().GetPosition() + Vector3(0, muzzleHeight, 0) + transform().Forward() * 0.5f;
}

bool SoldierGun::ReadyToFire() const {
    return !reloading_ && bulletsLeft_ > 0 && Time::timeAsDouble() >= nextShot_;
}

bool SoldierGun::Fire(const Vector3& direction, TargetRecord* target) {
    if (!ReadyToFire() || glm::length(direction) < 1e-6f) return false;
    Vector3 dir = glm::normalize(direction);
    // The setting is the full width of the cone, so the tilt is at most half of it: 0.6 turns a
    // shot by up to 0.3 degrees.
    if (spread > 0) {
        // Uniform over the cone's cross-section: sqrt keeps the centre from being favoured.
        float r = std::sqrt(Random::value()) * spread * 0.5f;
        float a = Random::Range(0.f, 360.f);
        // Close to vertical, the cross product with up shrinks toward zero and gives no usable
        // axis, so a fixed one stands in.
        Vector3 side = std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(math::kUp, dir)) : math::kRight;
        Vector3 up = glm::cross(dir, side);
        Vector3 axis = side * std::cos(a * math::kDeg2Rad) + up * std::sin(a * math::kDeg2Rad);
        dir = glm::normalize(math::AngleAxis(r, axis) * dir);
    }
    ShotRequest shot{shooterId, &gameObject(), MuzzlePosition(), dir, range, target, projectile};
    if (onFire) {
        onFire(shot);
    } else if (AISystem* ai = AISystem::Find(); ai && ai->hooks.fire) {
        ai->hooks.fire(shot);
    } else if (!warnedNoHook_) {
        warnedNoHook_ = true;
        Log::Warn("SoldierGun on '{}' fired with no fire hook set: no bullet is made", gameObject().name);
    }
    ++shotsFired_;
    --bulletsLeft_;
    double now = Time::timeAsDouble();
    // Counted from when this shot was due, so frame steps do not slow the rate of fire.
    double base = nextShot_ > now - 0.05 ? nextShot_ : now;
    // At 8 rounds a second, a shot due at 10.00 and fired at 10.02 puts the next at 10.125, not
    // 10.145. One due at 9.90 is over 0.05 s late, so the count restarts from 10.02 and missed
    // rounds are not caught up.
    nextShot_ = base + 1.0 / rateOfFire;
    if (--burstLeft_ <= 0) {
        // Replaces the rate delay just set: the pause is counted from now.
        nextShot_ = now + Random::Range(burstPauseMin, burstPauseMax);
        NewBurst();
    }
    return true;
}

bool SoldierGun::StartReload() {
    if (reloading_ || bulletsLeft_ >= clipSize) return false;
    reloading_ = true;
    reloadDone_ = Time::timeAsDouble() + reloadTime;
    return true;
}

void SoldierGun::Update() {
    if (reloading_ && Time::timeAsDouble() >= reloadDone_) {
        reloading_ = false;
        // Rounds left in the old clip stay counted until here, then the count is set to full
        // rather than added to.
        bulletsLeft_ = clipSize;
        NewBurst();
    }
}

}  // namespace engine
