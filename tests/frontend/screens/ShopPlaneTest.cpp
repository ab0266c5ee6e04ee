#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "frontend/screens/ShopFixture.h"
#include "frontend/screens/ShopPlane.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/TaskManager.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponManager.h"

using shoptest::Shop;

namespace {

constexpr UIType kShop = UIType::ShopPlane;

// The stored ownership digit of the weapon at catalogue position `position`.
char Owned(int position) {
    const std::string s = Shop::Store().GetString(WeaponManager::kOwnershipKey, "");
    return position < static_cast<int>(s.size()) ? s[static_cast<size_t>(position)] : '?';
}

struct Purchase {
    const char* weapon;
    int position;  // in the catalogue
    int price;
    int firstWeapon;        // "FirstWeapon" afterwards (4 is the default)
    int grenades, medKits;  // stock afterwards, from 0 each
};

const std::vector<Purchase> kPurchases = {
    {"Desert Eagle", 2, 6000, 3, 0, 0},
    {"Frag Grenade", 4, 1000, 4, 10, 0},
    {"Med Kit", 13, 1500, 4, 0, 5},
};

}  // namespace

// Money equal to the price buys the weapon or the stock, leaves a balance of 0 and shows the
// reward notice; a gun also becomes the weapon of the next match.
TEST(ShopPlane, BuyingWithExactlyThePriceLeavesNothing) {
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(p.weapon);
        Shop shop;
        shop.profile().SetGrenadeNum(0);
        shop.profile().SetHealthNum(0);
        shop.profile().SetPlayerMoney(p.price);
        shop.Open(kShop);
        shop.Tap(kShop, p.weapon);
        EXPECT_EQ(shop.Text(kShop, "Text_GunName"), p.weapon);
        EXPECT_EQ(shop.Text(kShop, "Text_Price"), std::to_string(p.price));
        ASSERT_TRUE(shop.Shown(kShop, "Button_Buy"));
        shop.Tap(kShop, "Button_Buy");
        EXPECT_EQ(shop.profile().GetPlayerMoney(), 0);
        EXPECT_EQ(Owned(p.position), '1');
        EXPECT_EQ(shop.profile().GetFirstWeaponIndex(), p.firstWeapon);
        EXPECT_EQ(shop.profile().GetGrenadeNum(), p.grenades);
        EXPECT_EQ(shop.profile().GetHealthNum(), p.medKits);
        EXPECT_EQ(shop.m.controller().httpWindowStack(), std::vector<UIType>{UIType::RecieveRewardPlane});
        shop.m.controller().HttpPop();
        shop.m.Seconds(1);
        // Stock stays on sale; a weapon, once owned, is not sold again.
        EXPECT_EQ(shop.Shown(kShop, "Button_Buy"), p.grenades + p.medKits > 0);
        EXPECT_EQ(shop.Shown(kShop, std::string(p.weapon) + "/LockTip"), false);
    }
}

// One coin short, nothing is bought and nothing is spent; the toast says why.
TEST(ShopPlane, APurchaseOrUpgradeIsRefusedWhenTheMoneyIsShort) {
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(p.weapon);
        Shop shop;
        const std::string before = Shop::Store().GetString(WeaponManager::kOwnershipKey, "");
        shop.profile().SetPlayerMoney(p.price - 1);
        shop.Open(kShop);
        shop.Tap(kShop, p.weapon);
        shop.Tap(kShop, "Button_Buy");
        EXPECT_EQ(shop.profile().GetPlayerMoney(), p.price - 1);
        EXPECT_EQ(Shop::Store().GetString(WeaponManager::kOwnershipKey, ""), before);
        EXPECT_EQ(shop.profile().GetFirstWeaponIndex(), 4);
        EXPECT_TRUE(shop.m.controller().httpWindowStack().empty());
        EXPECT_EQ(Shop::Toast(), "Not enough money");
    }
    Shop shop;
    shop.profile().SetPlayerMoney(2999);  // the Glock's first upgrade costs 3000
    shop.Open(kShop);
    shop.Tap(kShop, "Glock 17");
    shop.Tap(kShop, "Button_Upgrade");
    EXPECT_EQ(shop.profile().GetPlayerMoney(), 2999);
    EXPECT_EQ(shop.m.weapons->weapons[1].stars, 1);
    EXPECT_EQ(shop.profile().GetFirstUpdateWeapon(), 0);
}

// The Glock 17 climbs its three upgrades: each level previews the next one (fire rate, then clip
// size, then power), costs what it says, and the last leaves the maximum marker and no button.
// With exactly the sum of the three prices the balance ends at 0.
TEST(ShopPlane, TheUpgradeLadderPreviewsEachNextUpgrade) {
    struct Level {
        char stored;
        const char* cost;
        const char* fireRate;  // preview texts; "" hidden
        const char* clip;
        const char* power;
        int stars;  // star icons shown
    };
    const std::vector<Level> ladder = {
        {'1', "3000", "-0.03", "", "", 0},
        {'2', "8000", "", "+6", "", 1},
        {'3', "15000", "", "", "+4", 2},
    };
    Shop shop;
    shop.profile().SetPlayerMoney(3000 + 8000 + 15000);
    shop.Open(kShop);
    shop.Tap(kShop, "Glock 17");
    EXPECT_TRUE(shop.Shown(kShop, "PointerUpgrade")) << "never upgraded and the money covers it";
    auto preview = [&](const char* row) {
        const std::string name = std::string("Text_") + row + "Upgrade";
        return shop.Shown(kShop, name) ? shop.Text(kShop, name) : std::string();
    };
    for (size_t i = 0; i < ladder.size(); ++i) {
        const Level& l = ladder[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // The starting weapons reach the store with the first save, here the first upgrade.
        if (i > 0) {
            EXPECT_EQ(Owned(1), l.stored);
        }
        EXPECT_EQ(shop.m.weapons->weapons[1].stars, l.stored - '0');
        ASSERT_TRUE(shop.Shown(kShop, "Button_Upgrade"));
        EXPECT_EQ(shop.Text(kShop, "Text_UpgradeCost"), l.cost);
        EXPECT_EQ(preview("FireRate"), l.fireRate);
        EXPECT_EQ(preview("ClipSize"), l.clip);
        EXPECT_EQ(preview("Power"), l.power);
        int stars = 0;
        for (int s = 0; s < 3; ++s) stars += shop.Shown(kShop, "Star_" + std::to_string(s)) ? 1 : 0;
        EXPECT_EQ(stars, l.stars);
        EXPECT_FALSE(shop.Shown(kShop, "Glock 17/UpgradeMax"));
        shop.Tap(kShop, "Button_Upgrade");
        EXPECT_FALSE(shop.Shown(kShop, "PointerUpgrade")) << "gone for good after the first upgrade";
        shop.m.Seconds(1.5);  // the star's animation
    }
    EXPECT_EQ(Owned(1), '4');
    EXPECT_EQ(shop.profile().GetPlayerMoney(), 0);
    EXPECT_FALSE(shop.Shown(kShop, "Button_Upgrade"));
    EXPECT_TRUE(shop.Shown(kShop, "Glock 17/UpgradeMax"));
    EXPECT_EQ(preview("FireRate") + preview("ClipSize") + preview("Power"), "");
    EXPECT_EQ(shop.m.tasks->GetTaskCount(TaskType::WeaponUpgradeCount), 3);
    EXPECT_EQ(shop.profile().GetFirstUpdateWeapon(), 1);
}

// A knife's second upgrade adds damage, so it previews on the power row; the clip row stays empty.
TEST(ShopPlane, AKnifesSecondUpgradePreviewsOnThePowerRow) {
    Shop shop;
    shop.m.weapons->weapons[0].stars = 2;
    shop.Open(kShop);
    EXPECT_EQ(shop.Text(kShop, "Text_GunName"), "Combat Knife");
    EXPECT_TRUE(shop.Shown(kShop, "Text_PowerUpgrade"));
    EXPECT_EQ(shop.Text(kShop, "Text_PowerUpgrade"), "+10");
    EXPECT_FALSE(shop.Shown(kShop, "Text_ClipSizeUpgrade"));
}

// Bought stock is marked owned but has no upgrade: back home, the menu's upgrade dot does not
// light for it.
TEST(ShopPlane, BoughtStockLightsNoUpgradeDotOnTheMenu) {
    Shop shop;
    shop.profile().SetPlayerMoney(1000);
    shop.Open(kShop);
    shop.Tap(kShop, "Frag Grenade");
    shop.Tap(kShop, "Button_Buy");
    ASSERT_EQ(Owned(4), '1');
    shop.m.controller().HttpPop();
    shop.m.GoHome();
    ASSERT_NE(shop.m.plane->_tiShiWeaponUpdate, nullptr);
    EXPECT_FALSE(shop.m.plane->_tiShiWeaponUpdate->activeSelf());
}

// The grid lists the records of shopType 0, 1 and 3 only, and the bars wait before they move.
TEST(ShopPlane, TheGridListsTheShopsWeaponsAndTheBarsMoveAfterTheirDelay) {
    Shop shop;
    shop.Open(kShop);
    auto* plane = dynamic_cast<ShopPlane*>(UIWindowManager::GetInstance().FindWindow(kShop));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->weaponItemList.size(), 15u);
    EXPECT_THROW(shop.Widget(kShop, "Golden Eagle"), std::runtime_error) << "shopType 2 is never listed";
    shop.Tap(kShop, "AK47");
    const float target = ShopPlane::PowerTarget(shop.m.weapons->weapons[5]);
    const float before = plane->_powerSlider->fillAmount;
    shop.m.Seconds(1.5);
    EXPECT_FLOAT_EQ(plane->_powerSlider->fillAmount, before) << "still waiting its 2 s";
    shop.m.Seconds(4);
    EXPECT_NEAR(plane->_powerSlider->fillAmount, target, 1e-3);
}

// The app killed in the middle of a purchase (after the money is taken in memory, before the
// commit) leaves the profile as it was; killed just after, the profile holds the whole purchase.
TEST(ShopPlane, AKillInTheMiddleOfAPurchaseLeavesTheProfileWhole) {
    for (const bool midway : {true, false}) {
        SCOPED_TRACE(midway ? "killed in the middle" : "killed after");
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFd[0]);
            Shop shop;
            shop.profile().SetPlayerMoney(6000);
            const std::string path = Shop::Store().Path().string();
            if (write(pipeFd[1], path.c_str(), path.size()) != static_cast<ssize_t>(path.size())) _exit(3);
            close(pipeFd[1]);
            shop.Open(kShop);
            shop.Tap(kShop, "Desert Eagle");
            if (midway)
                EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
                    EventStringEnum::OnMoneyNumChanged, &shop, "kill", [](int) { raise(SIGKILL); });
            shop.Tap(kShop, "Button_Buy");
            raise(SIGKILL);
            _exit(2);
        }
        close(pipeFd[1]);
        std::string path;
        char buf[512];
        ssize_t n;
        while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) path.append(buf, static_cast<size_t>(n));
        close(pipeFd[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ASSERT_FALSE(path.empty());
        {
            auto store = engine::SettingsStore::Open(path);
            const std::string owned = store->GetString(WeaponManager::kOwnershipKey, "");
            ASSERT_GE(owned.size(), 3u);
            if (midway) {
                EXPECT_EQ(store->GetInt(ArchiveData::kPlayerMoney, -1), 6000);
                EXPECT_EQ(owned[2], '0');
                EXPECT_EQ(store->GetInt(ArchiveData::kFirstWeapon, 4), 4);
            } else {
                EXPECT_EQ(store->GetInt(ArchiveData::kPlayerMoney, -1), 0);
                EXPECT_EQ(owned[2], '1');
                EXPECT_EQ(store->GetInt(ArchiveData::kFirstWeapon, 4), 3);
            }
        }
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
}

// A purchase whose commit cannot reach the disk (it is full) is not announced: the toast says it
// is not saved yet, no reward notice opens, and the disk keeps the profile as it was.
TEST(ShopPlane, APurchaseThatCannotBeSavedSaysSoAndClaimsNothing) {
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFd[0]);
        int code = 0;
        {
            Shop shop;
            shop.profile().SetPlayerMoney(6000);
            const std::filesystem::path file = Shop::Store().Path();
            const std::string path = file.string();
            if (write(pipeFd[1], path.c_str(), path.size()) != static_cast<ssize_t>(path.size())) _exit(3);
            close(pipeFd[1]);
            shop.Open(kShop);
            shop.Tap(kShop, "Desert Eagle");
            // Every write that grows the files now fails, as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            std::error_code ec;
            rlimit full{};
            getrlimit(RLIMIT_FSIZE, &full);
            full.rlim_cur = std::max(std::filesystem::file_size(file, ec),
                                     std::filesystem::file_size(std::filesystem::path(file) += "-wal", ec));
            setrlimit(RLIMIT_FSIZE, &full);
            shop.Tap(kShop, "Button_Buy");
            if (Shop::Toast() != "Not saved yet: the game will try again")
                code = 10;
            else if (!shop.m.controller().httpWindowStack().empty())
                code = 11;
            // Gone at once, as an app is when the system ends it: no closing write to the full disk.
            _exit(code);
        }
    }
    close(pipeFd[1]);
    std::string path;
    char buf[512];
    ssize_t n;
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) path.append(buf, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no toast, 11: the reward notice opened";
    ASSERT_FALSE(path.empty());
    {
        auto store = engine::SettingsStore::Open(path);
        EXPECT_EQ(store->GetInt(ArchiveData::kPlayerMoney, -1), 6000);
        EXPECT_EQ(store->GetInt(ArchiveData::kFirstWeapon, 4), 4);
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
