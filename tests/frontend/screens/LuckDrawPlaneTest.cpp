#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/app/DeviceClock.h"
#include "frontend/screens/LuckDraw.h"
#include "frontend/screens/LuckDrawItem.h"
#include "frontend/screens/LuckDrawPlane.h"
#include "frontend/screens/RewardMenuFixture.h"
#include "frontend/windows/UIWindowManager.h"
#include "profile/WeaponManager.h"

namespace {

using rewardtest::RewardMenu;

constexpr int kFirstSpinWeapon = LuckDraw::kFirstSpinWeaponPosition;

LuckDrawPlane* Window() {
    return dynamic_cast<LuckDrawPlane*>(UIWindowManager::GetInstance().FindWindow(UIType::LuckDrawPlane));
}

// The menu opened at home, then the lucky draw.
void OpenDraw(RewardMenu& m) {
    RewardMenu::Store().SetString("Day1Bonus", "true");
    m.OpenAndSettle();
    // Tickets on a first run open it by themselves.
    if (m.controller().GetCurrentUIType() != UIType::LuckDrawPlane) m.Run("tap Menu_LuckDraw\nwait 1");
    ASSERT_NE(Window(), nullptr);
}

// Spins until the prize's notice shows (a spin takes about 8 s plus the crawl to the result).
std::string SpinToNotice(RewardMenu& m) {
    return m.Run(
        "tap Button_LuckDraw\nuntil RecieveRewardPlane/Frame/Button_Close 40\nwait 1\ntext Text_RecieveNum");
}

// While the player lacks the catalogue's weapon 6 every spin stops on slot 3, which pays it; the
// window stays shut to closing until the notice shows; the highlight accelerates, slows down and
// crawls before it lands.
TEST(LuckDraw, TheFirstSpinsStopOnSlotThreeWhichPaysWeaponSix) {
    RewardMenu m;
    m.profile().SetPlayerTickets(2);
    OpenDraw(m);
    WeaponItem& six = m.weapons->weapons[kFirstSpinWeapon];
    ASSERT_FALSE(six.owned);
    LuckDraw* wheel = Window()->_currentLuckDraw;

    m.Run("tap Button_LuckDraw\nwait 2");
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_GT(wheel->_middleRotateSpeed, wheel->_normalRoteSpeed) << "speeding up";
    m.Run("tap LuckDrawPlane/Header/Button_Close\nwait 1");
    EXPECT_EQ(m.controller().GetCurrentUIType(), UIType::LuckDrawPlane) << "closing is ignored during a spin";
    m.Run("wait 4");
    EXPECT_TRUE(wheel->_isReduceRotateSpeed) << "past the top speed it slows down";
    EXPECT_EQ(
        m.Run(
            "until RecieveRewardPlane/Frame/Button_Close 40\nwait 1\ntext Text_RecieveNum\nshown Image_Gun"),
        "text Text_RecieveNum = " + six.displayName + "\nshown Image_Gun = true\n");
    EXPECT_EQ(wheel->_chooseLuckDrawItemIndex, LuckDraw::kFirstSpinSlot);
    EXPECT_EQ(wheel->_currentSelectedIndex, LuckDraw::kFirstSpinSlot);
    EXPECT_TRUE(six.owned);
    EXPECT_EQ(six.stars, 1);
    EXPECT_EQ(m.profile().GetFirstWeaponIndex(), six.id);
    EXPECT_EQ(RewardMenu::Store().GetString(WeaponManager::kOwnershipKey)[kFirstSpinWeapon], '1');
    EXPECT_EQ(m.tasks->GetTaskCount(TaskType::LuckDrawCount), 1);
    EXPECT_TRUE(Window()->IsCanChangedOrClosedLuckDrawPlane()) << "the notice frees the window";

    // Owned now: the weighted draw, in which owned weapons take no part.
    m.Run("tap Button_Close\nwait 1");
    EXPECT_FALSE(wheel->IsSpinning());
    for (int i = 0; i < 200; ++i) EXPECT_NE(wheel->GetLuckDrawItemIndex(), LuckDraw::kFirstSpinSlot);
}

// Slots whose weapons are owned leave the draw; with nothing left to draw slot 0 pays.
TEST(LuckDraw, OwnedWeaponsLeaveTheDrawAndAnEmptyDrawPaysSlotZero) {
    RewardMenu m;
    OpenDraw(m);
    LuckDraw* wheel = Window()->_currentLuckDraw;
    for (LuckDrawItem* slot : wheel->_luckDrawItemList)
        if (WeaponItem* w = slot->_rewardWeaponItem(); w && slot->giftType == SignInGiftType::Gun)
            w->owned = true;
    for (int i = 0; i < 300; ++i) {
        const int drawn = wheel->GetLuckDrawItemIndex();
        EXPECT_NE(wheel->_luckDrawItemList[static_cast<size_t>(drawn)]->giftType, SignInGiftType::Gun);
    }
    for (LuckDrawItem* slot : wheel->_luckDrawItemList)
        if (slot->giftType != SignInGiftType::Gun) slot->drawWeight = 0;
    EXPECT_EQ(wheel->GetLuckDrawItemIndex(), 0);
}

// With the free spin used and no tickets, three videos give three spins; then the button waits
// for 24 hours after the free spin, counting down, and offers the free spin when it is over.
TEST(LuckDraw, ThreeVideoSpinsThenTheCountdownToTheNextFreeSpin) {
    RewardMenu m;
    m.weapons->weapons[kFirstSpinWeapon].owned = true;
    OpenDraw(m);
    EXPECT_EQ(m.Run("shown Text_Content\nshown TurtoTip"),
              "shown Text_Content = true\nshown TurtoTip = true\n");
    SpinToNotice(m);
    m.Run("tap Button_Close\nwait 1");
    EXPECT_EQ(m.Run("shown TurtoTip\nget FreeLuckDrawDay\nget WatchMovieDayTime"),
              "shown TurtoTip = false\nget FreeLuckDrawDay = 10\nget WatchMovieDayTime = 2027-03-11 09:00:0" +
                  m.Get("WatchMovieDayTime").substr(18) + "\n");
    for (int left = 3; left >= 1; --left) {
        SCOPED_TRACE(left);
        EXPECT_EQ(m.Run("text Text_WatchMovie\nshown Image_Watch"),
                  "text Text_WatchMovie = " + std::to_string(left) + " / 3\nshown Image_Watch = true\n");
        SpinToNotice(m);
        m.Run("tap Button_Close\nwait 1");
    }
    EXPECT_EQ(m.Get("FreeWatchMovieTimes"), "0");
    EXPECT_EQ(m.tasks->GetTaskCount(TaskType::LuckDrawCount), 4);
    LuckDraw* wheel = Window()->_currentLuckDraw;
    EXPECT_FALSE(wheel->_luckDrawStartBtn->interactable);
    const std::string countdown = m.Run("text Text_RemainTime");
    EXPECT_EQ(countdown.substr(0, 24), "text Text_RemainTime = 2") << countdown;

    m.Run("clock +1d\nwait 1.5");
    EXPECT_TRUE(wheel->_luckDrawStartBtn->interactable);
    EXPECT_EQ(m.Run("shown Text_Content\nshown Text_RemainTime"),
              "shown Text_Content = true\nshown Text_RemainTime = false\n");
    SpinToNotice(m);
    EXPECT_EQ(m.tasks->GetTaskCount(TaskType::LuckDrawCount), 5) << "the free spin of the new day";
    m.Run("tap Button_Close\nwait 1");
    EXPECT_EQ(m.Run("text Text_WatchMovie"), "text Text_WatchMovie = 3 / 3\n")
        << "and the day's videos again";
}

// A free spin a month ago on the same day of the month is still renewed: 24 hours have passed.
TEST(LuckDraw, AFreeSpinAMonthAgoOnTheSameDayIsRenewed) {
    RewardMenu m;
    m.weapons->weapons[kFirstSpinWeapon].owned = true;
    OpenDraw(m);
    SpinToNotice(m);
    m.Run("tap Button_Close\nwait 1");
    m.profile().SetLastWatchMovieTimes(0);
    EXPECT_FALSE(LuckDraw::IsCanFreeLuckDrawToday());
    m.Run("clock 2027-04-10 10:00:00");
    EXPECT_TRUE(LuckDraw::IsCanFreeLuckDrawToday());
    m.Run("clock 2027-03-10 23:00:00");
    EXPECT_FALSE(LuckDraw::IsCanFreeLuckDrawToday()) << "later the same day";
}

// No video ready and no other spin: the toast says so, nothing is spent.
TEST(LuckDraw, NoVideoReadyGivesTheToastAndSpendsNothing) {
    RewardMenu m(false);
    m.weapons->weapons[kFirstSpinWeapon].owned = true;
    OpenDraw(m);
    SpinToNotice(m);
    m.Run("tap Button_Close\nwait 1\ntap Button_LuckDraw\nwait 0.2");
    EXPECT_EQ(RewardMenu::ToastText(), "次数已满，明天再来");
    EXPECT_FALSE(Window()->_currentLuckDraw->IsSpinning());
    EXPECT_EQ(m.Get("FreeWatchMovieTimes"), "3");
}

// Prizes reach the profile: money, grenades and medical kits by their slots.
TEST(LuckDraw, EachPrizeKindIsPaidIntoTheProfile) {
    struct Case {
        SignInGiftType kind;
        int amount;
        const char* shown;
    };
    for (const Case& c : {Case{SignInGiftType::Coin, 5000, "X5000"}, Case{SignInGiftType::Grenade, 3, "X3"},
                          Case{SignInGiftType::MedicalBag, 2, "X2"}}) {
        SCOPED_TRACE(c.shown);
        RewardMenu m;
        OpenDraw(m);
        m.profile().SetGrenadeNum(1);
        m.profile().SetHealthNum(1);
        LuckDraw* wheel = Window()->_currentLuckDraw;
        for (LuckDrawItem* slot : wheel->_luckDrawItemList)
            if (slot->giftType == c.kind && slot->rewardNum == c.amount) wheel->_currentluckDrawItem = slot;
        ASSERT_EQ(wheel->_currentluckDrawItem->giftType, c.kind);
        Window()->RecieveDayReward(c.kind, c.amount, true);
        EXPECT_EQ(m.Run("wait 1\ntext Text_RecieveNum"),
                  std::string("text Text_RecieveNum = ") + c.shown + "\n");
        EXPECT_EQ(m.profile().GetPlayerMoney(), c.kind == SignInGiftType::Coin ? c.amount : 0);
        EXPECT_EQ(m.profile().GetGrenadeNum(), c.kind == SignInGiftType::Grenade ? 1 + c.amount : 1);
        EXPECT_EQ(m.profile().GetHealthNum(), c.kind == SignInGiftType::MedicalBag ? 1 + c.amount : 1);
    }
}

}  // namespace
