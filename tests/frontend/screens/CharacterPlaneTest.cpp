#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "frontend/screens/CharacterPlane.h"
#include "frontend/screens/ShopFixture.h"
#include "frontend/services/TaskManager.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"

using shoptest::Shop;

namespace {

constexpr UIType kCharacters = UIType::CharacterPlane;
constexpr UIType kShop = UIType::ShopPlane;

std::string StoredCharacters() {
    return Shop::Store().GetString(CharacterManager::kOwnershipKey, "");
}

}  // namespace

// A fresh profile plays Ranger (0). The second side's button shows Raider (3), owned from the
// start, with the select button; selecting him stores his id, moves the grid's marker to him and
// counts a side change. The grid scrolls to the second side.
TEST(CharacterPlane, TheSecondSideButtonShowsItsFirstCharacterAndSelectingStoresIt) {
    Shop shop;
    shop.Open(kCharacters);
    EXPECT_EQ(shop.Text(kCharacters, "Text_CharacterName"), "Ranger");
    EXPECT_TRUE(shop.Shown(kCharacters, "Image_Equiped"));
    EXPECT_FALSE(shop.Shown(kCharacters, "Button_Equip"));
    EXPECT_TRUE(shop.Shown(kCharacters, "Side1"));
    EXPECT_TRUE(shop.Shown(kCharacters, "Ranger/Equiped"));

    shop.Tap(kCharacters, "Button_Side2");
    shop.m.Seconds(1);
    EXPECT_EQ(shop.Text(kCharacters, "Text_CharacterName"), "Raider");
    EXPECT_TRUE(shop.Shown(kCharacters, "Side2"));
    EXPECT_FALSE(shop.Shown(kCharacters, "Side1"));
    EXPECT_TRUE(shop.Shown(kCharacters, "Button_Equip"));
    auto* plane = dynamic_cast<CharacterPlane*>(UIWindowManager::GetInstance().FindWindow(kCharacters));
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(plane->_weaponGridContent->anchoredPosition.y, plane->moveDistanceY, 0.01);

    shop.Tap(kCharacters, "Button_Equip");
    EXPECT_EQ(shop.profile().GetFirstCharacterIndex(), 3);
    EXPECT_TRUE(shop.Shown(kCharacters, "Raider/Equiped"));
    EXPECT_FALSE(shop.Shown(kCharacters, "Ranger/Equiped"));
    EXPECT_TRUE(shop.Shown(kCharacters, "Image_Equiped"));
    EXPECT_EQ(shop.m.tasks->GetTaskCount(TaskType::ChangeTeamCount), 1);

    shop.Tap(kCharacters, "Button_Side2");  // the side already shown: nothing
    EXPECT_EQ(shop.Text(kCharacters, "Text_CharacterName"), "Raider");
    shop.Tap(kCharacters, "Button_Side1");
    shop.m.Seconds(1);
    EXPECT_EQ(shop.Text(kCharacters, "Text_CharacterName"), "Ranger");
    EXPECT_NEAR(plane->_weaponGridContent->anchoredPosition.y, 0, 0.01);
}

// Buying Viper with exactly his price leaves 0 and owns him without selecting him; one coin
// short buys nothing. Phantom (no price, no videos) offers no button at all.
TEST(CharacterPlane, BuyingWithMoneyOwnsButDoesNotSelect) {
    struct Case {
        int money;
        bool bought;
    };
    for (const Case c : {Case{15000, true}, Case{14999, false}}) {
        SCOPED_TRACE(c.money);
        Shop shop;
        shop.profile().SetPlayerMoney(c.money);
        shop.Open(kCharacters);
        shop.Tap(kCharacters, "Viper");
        ASSERT_TRUE(shop.Shown(kCharacters, "Button_BuyMoney"));
        EXPECT_EQ(shop.Text(kCharacters, "Text_Money"), "15000");
        EXPECT_FALSE(shop.Shown(kCharacters, "Button_BuyVideo"));
        shop.Tap(kCharacters, "Button_BuyMoney");
        EXPECT_EQ(shop.profile().GetPlayerMoney(), c.bought ? 0 : c.money);
        EXPECT_EQ(StoredCharacters().substr(1, 1), c.bought ? "1" : "0");
        EXPECT_EQ(shop.profile().GetFirstCharacterIndex(), 0);
        EXPECT_EQ(shop.Shown(kCharacters, "Button_Equip"), c.bought);
        EXPECT_EQ(shop.Shown(kCharacters, "Button_BuyMoney"), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(Shop::Toast(), "Not enough money");
        }
    }
    Shop shop;
    shop.Open(kCharacters);
    shop.Tap(kCharacters, "Phantom");
    for (const char* button : {"Button_Equip", "Image_Equiped", "Button_BuyMoney", "Button_BuyVideo"})
        EXPECT_FALSE(shop.Shown(kCharacters, button)) << button;
    EXPECT_TRUE(shop.Shown(kCharacters, "Phantom/Lock"));
}

// "RewardTimes" is one counter for the shop and the characters, never spent: a video watched in
// the shop counts toward Ghost (5 videos), the four more watched for him then also cover the
// MP5 (3 videos), which the next press in the shop grants at once.
TEST(CharacterPlane, RewardTimesIsSharedWithTheShopAndNeverSpent) {
    Shop shop(shoptest::WithVideos());
    shop.Open(kShop);
    shop.Tap(kShop, "MP5");
    ASSERT_TRUE(shop.Shown(kShop, "Button_Video"));
    EXPECT_EQ(shop.Text(kShop, "Count"), "0 / 3");
    EXPECT_FALSE(shop.Shown(kShop, "FreeGot"));
    shop.Tap(kShop, "Button_Video");
    shop.m.Seconds(3.5);
    EXPECT_EQ(shop.profile().GetRewardTimes(), 1);
    EXPECT_EQ(shop.m.controller().httpWindowStack(), std::vector<UIType>{UIType::RecieveRewardPlane});
    shop.m.controller().HttpPop();
    shop.m.Seconds(1);
    EXPECT_EQ(shop.Text(kShop, "Count"), "1 / 3");
    shop.m.controller().Pop();
    shop.m.Seconds(1);

    shop.Open(kCharacters);
    shop.Tap(kCharacters, "Ghost");
    ASSERT_TRUE(shop.Shown(kCharacters, "Button_BuyVideo"));
    EXPECT_EQ(shop.Text(kCharacters, "Text_VideoNum"), "1/5");
    for (int watched = 2; watched <= 5; ++watched) {
        shop.Tap(kCharacters, "Button_BuyVideo");
        shop.m.Seconds(3.5);
        ASSERT_EQ(shop.profile().GetRewardTimes(), watched);
    }
    EXPECT_TRUE(shop.Shown(kCharacters, "Receive"));
    EXPECT_EQ(shop.Text(kCharacters, "Text_VideoNum"), "");
    shop.Tap(kCharacters, "Button_BuyVideo");
    EXPECT_EQ(StoredCharacters().substr(2, 1), "1");
    EXPECT_EQ(shop.profile().GetRewardTimes(), 5) << "never spent";
    EXPECT_TRUE(shop.Shown(kCharacters, "Button_Equip"));
    shop.m.controller().HttpPop();
    shop.m.controller().Pop();
    shop.m.Seconds(1);

    shop.Open(kShop);
    shop.Tap(kShop, "MP5");
    EXPECT_TRUE(shop.Shown(kShop, "FreeGot"));
    EXPECT_FALSE(shop.Shown(kShop, "NoFreeGot"));
    shop.Tap(kShop, "Button_Video");
    EXPECT_EQ(Shop::Store().GetString(WeaponManager::kOwnershipKey, "").substr(7, 1), "1");
    EXPECT_EQ(shop.profile().GetFirstWeaponIndex(), 8);
    EXPECT_EQ(shop.profile().GetRewardTimes(), 5);
    EXPECT_FALSE(shop.Shown(kShop, "Button_Video"));
}

// Without a video to show, both screens say so in the run's words and count nothing.
TEST(CharacterPlane, NoVideoMeansAToastAndNoCount) {
    Shop shop;  // no ad service: nothing is ever loaded
    shop.Open(kCharacters);
    shop.Tap(kCharacters, "Ghost");
    shop.Tap(kCharacters, "Button_BuyVideo");
    EXPECT_EQ(Shop::Toast(), "Ads No Fill");
    EXPECT_EQ(shop.profile().GetRewardTimes(), 0);
    shop.m.controller().Pop();
    shop.m.Seconds(3);
    shop.Open(kShop);
    shop.Tap(kShop, "MP5");
    shop.Tap(kShop, "Button_Video");
    EXPECT_EQ(Shop::Toast(), "Ads No Fill");
    EXPECT_EQ(shop.profile().GetRewardTimes(), 0);
}
