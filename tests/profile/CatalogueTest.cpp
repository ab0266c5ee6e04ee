/*
 * Checks how weapon and character ownership travels between digit strings in the settings store
 * and the managers' records, and how an upgrade level changes a weapon's figures. The ownership
 * tests open a TempProfile, put a string into its store if they need one, then build a Catalogue
 * and call Start, whose single world step makes the managers load. Anything to be loaded must
 * therefore be stored before that step. Saves are then forced by Save2File, by deactivating the
 * object or by destroying the world, and the store is read back. The upgrade tests need no profile
 * and work on bare WeaponItem values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/ProfileTestSupport.h"
#include "profile/WeaponItem.h"
#include "profile/WeaponManager.h"

namespace {

using profile_test::TempProfile;

// The run-wide catalogue object, created and started as at start-up.
struct Catalogue {
    // Must stay the first member: the initialisers below run in declaration order and build on it.
    // Its destruction with the Catalogue is what closes the app in the tests that use an inner
    // block.
    engine::World world;
    engine::GameObject* object = world.ActiveScene().CreateGameObject("Catalogue");
    WeaponManager* weapons = object->AddComponent<WeaponManager>();
    CharacterManager* characters = object->AddComponent<CharacterManager>();

    // Construction alone loads nothing; the managers read the store during this first step.
    void Start() { world.Step(0.02f); }
    // Valid before Start as well, because the records exist as soon as the component is added.
    size_t WeaponCount() const { return weapons->weapons.size(); }
    size_t CharacterCount() const { return characters->characters.size(); }
};

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// The zeros are stored before the two starters are granted, so memory and store disagree until the
// next save: records 0 and 1 are owned at level 1 while the string still holds 0 for both.
TEST(WeaponOwnership, FirstStartWritesZerosThenGivesTheTwoStarterWeapons) {
    TempProfile profile;
    Catalogue catalogue;
    catalogue.Start();
    EXPECT_EQ(profile.store().GetString("weapon", "?"), Repeat('0', catalogue.WeaponCount()));
    const auto& w = catalogue.weapons->weapons;
    for (size_t k = 0; k < w.size(); ++k) {
        EXPECT_EQ(w[k].owned, k < 2) << k;
        EXPECT_EQ(w[k].stars, k < 2 ? 1 : 0) << k;
    }
    catalogue.weapons->Save2File(false);
    // The subtraction is unsigned, so the catalogue needs at least two weapons here.
    EXPECT_EQ(profile.store().GetString("weapon", "?"), "11" + Repeat('0', catalogue.WeaponCount() - 2));
}

struct WeaponStringCase {
    const char* what;
    std::string stored;
    std::vector<int> stars;  // expected level of the first records; the rest not owned
};

// Digit k is the level of record k, and 0 means not owned. The starter rule only lifts a zero:
// "24" keeps record 0 at level 2, while "3x9" reads as 3, 0, 0 and record 1 is then raised to 1.
TEST(WeaponOwnership, StoredStringsLoadDigitByDigit) {
    const std::vector<WeaponStringCase> cases = {
        {"0302: record 0 forced, 1 at level 3, 3 at level 2", "0302", {1, 3, 0, 2}},
        {"shorter than the catalogue", "24", {2, 4}},
        {"every level", "1234", {1, 2, 3, 4}},
        {"damaged digits read as not owned", "3x9", {3, 1, 0}},
    };
    for (const auto& c : cases) {
        TempProfile profile;
        profile.store().SetString("weapon", c.stored);
        Catalogue catalogue;
        catalogue.Start();
        const auto& w = catalogue.weapons->weapons;
        for (size_t k = 0; k < w.size(); ++k) {
            // Records past the end of the stored string must come out as not owned.
            const int expected = k < c.stars.size() ? c.stars[k] : 0;
            EXPECT_EQ(w[k].stars, expected) << c.what << " at " << k;
            EXPECT_EQ(w[k].owned, expected > 0) << c.what << " at " << k;
        }
        EXPECT_EQ(profile.store().GetString("weapon", ""), c.stored)
            << "loading a stored string does not rewrite it";
    }
}

TEST(WeaponOwnership, AStringLongerThanTheCatalogueIsIgnoredPastItsEnd) {
    TempProfile profile;
    // Never started, used only for its record count. Being created first it also holds
    // WeaponManager::Instance, so the checks below go through catalogue.weapons instead.
    Catalogue probe;
    const std::string stored = Repeat('2', probe.WeaponCount()) + "444";
    profile.store().SetString("weapon", stored);
    Catalogue catalogue;
    catalogue.Start();
    for (const auto& w : catalogue.weapons->weapons) EXPECT_EQ(w.stars, 2);
    // The string is rebuilt from the records, one digit each, so the surplus "444" would not
    // survive a save.
    EXPECT_EQ(catalogue.weapons->WeaponString(), Repeat('2', probe.WeaponCount()));
}

// Two separate saves are covered: deactivating the object stores level 3, and the end of the inner
// block destroys the world and stores level 4.
TEST(WeaponOwnership, SavesWriteTheRecordsAndADisabledManagerSavesItsState) {
    TempProfile profile;
    {
        Catalogue catalogue;
        catalogue.Start();
        WeaponItem& rifle = catalogue.weapons->weapons[5];
        rifle.owned = true;
        rifle.stars = 3;
        catalogue.object->SetActive(false);
        EXPECT_EQ(profile.store().GetString("weapon", "")[5], '3');
        catalogue.object->SetActive(true);
        rifle.stars = 4;
    }
    EXPECT_EQ(profile.store().GetString("weapon", "")[5], '4') << "saved again when the app closes";
}

// A manager that was never started has not read "1432" yet. Saving on destruction would replace
// the player's weapons with unloaded records.
TEST(WeaponOwnership, AManagerThatNeverStartedLeavesTheStoredStringAlone) {
    TempProfile profile;
    profile.store().SetString("weapon", "1432");
    {
        Catalogue catalogue;  // created, destroyed before its first frame
    }
    EXPECT_EQ(profile.store().GetString("weapon", ""), "1432");
}

// Passing true asks for an upload on top of the local save. Building an upload record raises the
// local version, so a version still at 0 shows that none was built.
TEST(WeaponOwnership, UploadWhileSignedOutOnlyStoresTheString) {
    TempProfile profile;
    Catalogue catalogue;
    auto* services = catalogue.object->AddComponent<GamesServicesManager>();
    ASSERT_EQ(GamesServicesManager::Instance, services);
    EXPECT_FALSE(services->Authenticated());
    catalogue.Start();
    catalogue.weapons->weapons[2].owned = true;
    catalogue.weapons->weapons[2].stars = 1;
    catalogue.weapons->Save2File(true);
    EXPECT_EQ(profile.store().GetString("weapon", "").substr(0, 3), "111");
    EXPECT_EQ(ArchiveData::GetInstance().GetLocalSavedVersion(), 0) << "no record was built for an upload";
    EXPECT_FALSE(profile.store().HasKey("SavedPlayerData"));
}

// A second manager does not take over Instance, neither when it is added nor when the first one is
// destroyed: after the step Instance is null although the managers on "Late" still exist.
TEST(WeaponOwnership, InstanceBelongsToTheFirstManagerUntilItIsDestroyed) {
    TempProfile profile;
    Catalogue catalogue;
    engine::GameObject* late = catalogue.world.ActiveScene().CreateGameObject("Late");
    late->AddComponent<WeaponManager>();
    late->AddComponent<CharacterManager>();
    EXPECT_EQ(WeaponManager::Instance, catalogue.weapons);
    EXPECT_EQ(CharacterManager::Instance, catalogue.characters);
    engine::Destroy(catalogue.object);
    catalogue.Start();
    EXPECT_EQ(WeaponManager::Instance, nullptr);
    EXPECT_EQ(CharacterManager::Instance, nullptr);
}

struct CharacterStringCase {
    const char* what;
    std::string stored;       // "" = absent
    std::vector<bool> owned;  // expected for the first records; the rest not owned
};

// Records 0 and 3 are owned whatever the string says, so "0110" yields four owned characters.
// Digits are flags here, not levels: a 9 counts as owned, whereas in a weapon string it reads as
// not owned.
TEST(CharacterOwnership, StoredStringsLoadAndBothSideStartersAreAlwaysOwned) {
    const std::vector<CharacterStringCase> cases = {
        {"empty store", "", {true, false, false, true}},
        {"all zeros", "000000000", {true, false, false, true}},
        {"some owned", "0110", {true, true, true, true}},
        {"any digit but 0 is owned", "00009", {true, false, false, true, true}},
        {"shorter", "01", {true, true, false, true}},
    };
    for (const auto& c : cases) {
        TempProfile profile;
        if (!c.stored.empty()) profile.store().SetString("character", c.stored);
        Catalogue catalogue;
        catalogue.Start();
        const auto& list = catalogue.characters->characters;
        for (size_t k = 0; k < list.size(); ++k)
            EXPECT_EQ(list[k].owned, k < c.owned.size() && c.owned[k]) << c.what << " at " << k;
    }
}

// Record 3 is forced in memory only, so the first stored string starts "1000" and the next save
// turns it into "1001". The length n - 4 needs at least four characters.
TEST(CharacterOwnership, FirstStartStoresTheAuthoredFirstCharacterAndTheForcedOnesWaitForTheNextSave) {
    TempProfile profile;
    Catalogue catalogue;
    catalogue.Start();
    const size_t n = catalogue.CharacterCount();
    EXPECT_EQ(profile.store().GetString("character", ""), "1" + Repeat('0', n - 1));
    catalogue.characters->Save2File(false);
    EXPECT_EQ(profile.store().GetString("character", ""), "1001" + Repeat('0', n - 4));
}

// Leaves updateAddPro at its default; the ladder and knife tests depend on those amounts being
// 0.02 for fire rate, 10 for the clip and 5 for power.
WeaponItem Gun(int power, int clip, float fireRate, int stars) {
    WeaponItem w;
    w.power = power;
    w.bulletNum = clip;
    w.fireRate = fireRate;
    w.stars = stars;
    w.owned = stars > 0;
    return w;
}

struct LadderStep {
    int stars;
    int power;
    int clip;
    float fireRate;
    int cost;
    // Exactly one of these holds at each level of an owned, upgradable gun.
    bool fireRateOffer, clipOffer, powerOffer, max;
};

// Upgrades add up: level 2 shortens the fire interval from 0.1 to 0.08, level 3 adds 10 rounds,
// level 4 adds 5 power. The figures are worked out from the base values and the level on each
// call. The cost at level 4 repeats the last price.
TEST(WeaponUpgrades, AGunClimbsTheLadderFireRateThenClipThenPower) {
    const std::vector<LadderStep> ladder = {
        {1, 30, 20, 0.1f, 10000, true, false, false, false},
        {2, 30, 20, 0.08f, 30000, false, true, false, false},
        {3, 30, 30, 0.08f, 50000, false, false, true, false},
        {4, 35, 30, 0.08f, 50000, false, false, false, true},
    };
    for (const auto& s : ladder) {
        const WeaponItem w = Gun(30, 20, 0.1f, s.stars);
        EXPECT_EQ(w.RealPower(), s.power) << "level " << s.stars;
        EXPECT_EQ(w.RealClipSize(), s.clip) << "level " << s.stars;
        EXPECT_NEAR(w.RealFireRate(), s.fireRate, 1e-6) << "level " << s.stars;
        EXPECT_EQ(w.RealUpdateCost(), s.cost) << "level " << s.stars;
        EXPECT_EQ(w.IsShowFireRateUpgrade(), s.fireRateOffer) << "level " << s.stars;
        EXPECT_EQ(w.IsShowSizeClipUpgrade(), s.clipOffer) << "level " << s.stars;
        EXPECT_EQ(w.IsShowPowerUpgrade(), s.powerOffer) << "level " << s.stars;
        EXPECT_EQ(w.IsMaxUpgrade(), s.max) << "level " << s.stars;
    }
}

// With no clip to enlarge, the clip amount goes into damage: 50 + 10 = 60 at level 3, then + 5 =
// 65 at level 4. Level 2 leaves damage alone.
TEST(WeaponUpgrades, AKnifeGainsDamageFromTheClipUpgradeAndThePowerUpgrade) {
    for (const auto& [stars, power] : std::vector<std::pair<int, int>>{{1, 50}, {2, 50}, {3, 60}, {4, 65}}) {
        WeaponItem knife = Gun(50, 0, 0.5f, stars);
        knife.isGun = false;
        knife.isKnife = true;
        EXPECT_EQ(knife.RealPower(), power) << "level " << stars;
        EXPECT_EQ(knife.RealClipSize(), 0) << "a knife has no clip";
    }
}

// The amounts are floats but the results whole: 20 + 9 = 29 rounds from 9.9, and 30 + 4 = 34 power
// from 4.99.
TEST(WeaponUpgrades, UpgradeAmountsAreTruncatedTowardZero) {
    WeaponItem w = Gun(30, 20, 0.1f, 4);
    w.updateAddPro = {0.02f, 9.9f, 4.99f};
    EXPECT_EQ(w.RealClipSize(), 29);
    EXPECT_EQ(w.RealPower(), 34);
    // 1e30 does not fit an int, and converting it directly would be undefined behaviour, so the
    // result has to be pinned to the range.
    w.updateAddPro = {0.02f, 1e30f, -1e30f};
    EXPECT_EQ(w.RealClipSize(), INT_MAX) << "a wild amount saturates instead of overflowing";
}

// Even the maximum flag stays false for these records, so it cannot be read as "level 4" alone.
TEST(WeaponUpgrades, NoOffersForRecordsThatAreNotOwnedOrNeverUpgraded) {
    struct Case {
        const char* what;
        int shopType;
        bool owned;
        int stars;
    };
    for (const Case c : {Case{"shop class 2", 2, true, 1}, Case{"not owned", 0, false, 1},
                         Case{"not owned, level 4", 1, false, 4}, Case{"class 2 at level 4", 2, true, 4}}) {
        WeaponItem w = Gun(10, 10, 0.1f, c.stars);
        w.shopType = c.shopType;
        // Overrides the value Gun derived from the level, which allows a record with stars that is
        // not owned.
        w.owned = c.owned;
        EXPECT_FALSE(w.IsShowFireRateUpgrade() || w.IsShowSizeClipUpgrade() || w.IsShowPowerUpgrade() ||
                     w.IsMaxUpgrade())
            << c.what;
    }
    const WeaponItem notBought = Gun(10, 10, 0.1f, 0);
    EXPECT_EQ(notBought.RealUpdateCost(), 10000) << "level 0 reads the first cost";
}

}  // namespace
