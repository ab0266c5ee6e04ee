#pragma once

// What a launched projectile (a launcher shell, a rocket, a thrown grenade) takes from the weapon
// that launched it, right after it was taken from its pool and before the launch impulse.
class WeaponProjectile {
public:
    virtual ~WeaponProjectile() = default;
    // A projectile with a fuse (a thrown grenade) gets its fuse in seconds; others ignore it.
    virtual void SetFuseTime(float fuseTimeAmt) = 0;
    // The launcher's damage after upgrade and character bonuses.
    virtual void SetLaunchDamage(float damage) = 0;
};
