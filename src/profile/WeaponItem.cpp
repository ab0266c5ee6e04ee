/*
 * Works out a weapon's effective values from its authored base values and `stars`, and tells which
 * upgrade step the shop stands at. Results are computed at each call and nothing is stored, so a
 * change of `stars` shows in the next call.
 */
#include "profile/WeaponItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Float to int toward zero; out-of-range values saturate instead of being undefined.
int64_t Truncate(float value) {
    // std::clamp would pass NaN through, and casting NaN to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(
        std::clamp(std::trunc(static_cast<double>(value)), double{INT_MIN}, double{INT_MAX}));
}

int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

float WeaponItem::RealFireRate() const {
    return stars < 2 ? fireRate : fireRate - updateAddPro[0];
}

int WeaponItem::RealClipSize() const {
    if (!isGun) return 0;
    if (stars < 3) return bulletNum;
    return Saturate(bulletNum + Truncate(updateAddPro[1]));
}

int WeaponItem::RealPower() const {
    if (isGun) return stars == 4 ? Saturate(power + Truncate(updateAddPro[2])) : power;
    if (isKnife) {
        // For a knife, slot 1 adds damage instead of rounds: +10 at three stars and +15 in all at
        // four with the defaults.
        if (stars == 3) return Saturate(power + Truncate(updateAddPro[1]));
        if (stars == 4) return Saturate(power + Truncate(updateAddPro[1]) + Truncate(updateAddPro[2]));
    }
    return power;
}

int WeaponItem::RealUpdateCost() const {
    // 0 and 4 stars clamp to the first and last slot, which keeps the index valid.
    return updateAddCost[std::clamp(stars - 1, 0, 2)];
}

bool WeaponItem::IsUpgradeableAt(int level) const {
    return shopType != 2 && owned && stars == level;
}
bool WeaponItem::IsShowFireRateUpgrade() const {
    return IsUpgradeableAt(1);
}
bool WeaponItem::IsShowSizeClipUpgrade() const {
    return IsUpgradeableAt(2);
}
bool WeaponItem::IsShowPowerUpgrade() const {
    return IsUpgradeableAt(3);
}
bool WeaponItem::IsMaxUpgrade() const {
    return IsUpgradeableAt(4);
}
