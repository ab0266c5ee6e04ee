#pragma once

// A prop that the player's shots and blows can damage (breakable crates, falling fruit, explosive
// barrels, mines). The weapon hands the rolled damage to the first component of the hit object
// that implements this, on layers 0 and 1, and shows the hit marker.
class WeaponDamageable {
public:
    virtual ~WeaponDamageable() = default;
    virtual void ApplyDamage(float damage) = 0;
};
