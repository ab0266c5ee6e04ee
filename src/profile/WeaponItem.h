#pragma once

#include <array>
#include <string>

// One weapon of the catalogue: authored values from assets/content/weapons.json plus the player's
// ownership (`owned`, `stars`), which the weapon manager loads from the profile and saves back.
// The menus and the match share the same record objects, so a change is seen everywhere at once.
//
// `stars`: 0 not owned, 1 bought, 2..4 after the first to third upgrade; an owned record always
// has 1..4.
class WeaponItem {
public:
    int id = 0;        // in-match slot number = catalogue position + 1
    int shopType = 0;  // 0 light, 1 heavy, 3 mixed scales, 2 never sold or upgraded; above 3 not listed
    std::string displayName;
    int stars = 0;
    bool owned = false;
    int price = 100;
    bool isGun = true;
    bool isKnife = false;
    bool isGrenade = false;
    bool isHealth = false;
    int grenadeBeSoldNum_Money = 10;  // stock units per purchase of a grenade or med-kit entry
    int bulletNum = 0;                // base clip size
    int stability = 0;                // accuracy rating 0..5
    int power = 0;                    // base damage per hit
    int zoom = 0;                     // zoom rating 0..8
    float fireRate = 0;               // base seconds between shots
    std::string shopGunSprite;        // icon path under assets/
    int rewardTimes = 0;              // rewarded videos that earn it; 0 = not by videos
    // [0] seconds off the shot interval, [1] rounds added (gun) or damage added (knife), [2] damage.
    std::array<float, 3> updateAddPro{0.02f, 10.f, 5.f};
    std::array<int, 3> updateAddCost{10000, 30000, 50000};

    // Values after the upgrades bought so far.
    float RealFireRate() const;
    int RealClipSize() const;
    int RealPower() const;
    // Price of the next upgrade.
    int RealUpdateCost() const;

    // Which upgrade the shop offers next; all false for shopType 2 or a record not owned.
    bool IsShowFireRateUpgrade() const;
    bool IsShowSizeClipUpgrade() const;
    bool IsShowPowerUpgrade() const;
    bool IsMaxUpgrade() const;

    bool IsStockEntry() const { return isGrenade || isHealth; }

private:
    bool IsUpgradeableAt(int level) const;
};
