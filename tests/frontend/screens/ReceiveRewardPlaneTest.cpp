/*
 * Drives the reward notice and the free-reward popup in a real menu scene and checks what the
 * player would see and be paid. Each case builds its own RewardMenu, settles it at home, opens a
 * window, then lets game time pass so animations and videos can end. Widgets are read and tapped
 * through script commands, whose printed lines are compared whole, while the window stack shows
 * which windows are open. The waits matter, because a notice refuses to close while it is still
 * growing.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/screens/FreeRewardPlane.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/RewardMenuFixture.h"
#include "frontend/windows/UIWindowManager.h"

namespace {

using rewardtest::RewardMenu;

void Home(RewardMenu& m) {
    // Stored before the menu opens, so the daily bonus already counts as seen when it settles.
    RewardMenu::Store().SetString("Day1Bonus", "true");
    m.OpenAndSettle();
}

// The notice pops in over 0.6 s and ignores its close button until then; closing it runs the
// callback of the notice shown last, once.
TEST(ReceiveRewardPlane, ClosesOnlyAfterItsAnimationAndRunsItsCallbackOnce) {
    RewardMenu m;
    Home(m);
    int first = 0, second = 0;
    // This notice is left open, and the second Show below lands on it.
    ReceiveRewardPlane::Show(SignInGiftType::Coin, 100, "", "", [&] { ++first; });
    m.Seconds(1);
    ReceiveRewardPlane* notice =
        ReceiveRewardPlane::Show(SignInGiftType::Ticket, 2, "", "", [&] { ++second; });
    ASSERT_NE(notice, nullptr);
    // Enough for the new content to appear, yet short of the 0.6 s animation, so the close call
    // below comes too early.
    m.Frames(3);
    EXPECT_EQ(m.Run("text Text_RecieveNum\nshown Image_Ticket\nshown Image_Coin"),
              "text Text_RecieveNum = X2\nshown Image_Ticket = true\nshown Image_Coin = false\n");
    notice->OnClickCloseBtn();
    // One entry after two Show calls: the second notice reused the window instead of stacking
    // another.
    EXPECT_EQ(m.controller().httpWindowStack(), std::vector<UIType>{UIType::RecieveRewardPlane})
        << "still growing: the tap is ignored";
    m.Seconds(0.7);
    EXPECT_FLOAT_EQ(notice->_doAnimationTrans->GetLocalScale().x, 1);
    m.Run("tap Button_Close\nwait 1");
    EXPECT_TRUE(m.controller().httpWindowStack().empty());
    EXPECT_EQ(first, 0) << "replaced by the second notice";
    EXPECT_EQ(second, 1);
}

// Each kind shows its own picture and text.
TEST(ReceiveRewardPlane, EachKindShowsItsPictureAndText) {
    struct Case {
        SignInGiftType kind;
        int num;
        const char* name;
        const char* picture;
        std::string text;
        const char* shown;
    };
    // Guns and characters show their name instead of a count, a movie shows X1 even though 7 is
    // passed, and grenades share the gun's image.
    for (const Case& c :
         {Case{SignInGiftType::Coin, 2500, "", "", "X2500", "Image_Coin"},
          Case{SignInGiftType::Grenade, 2, "", "ShopIcon/Weapons/Frag Grenade", "X2", "Image_Gun"},
          Case{SignInGiftType::Gun, 1, "AK47", "ShopIcon/Weapons/AK47", "AK47", "Image_Gun"},
          Case{SignInGiftType::Character, 1, "Ghost", "UIInterface/Rewards/Portrait", "Ghost",
               "Image_Character"},
          Case{SignInGiftType::Movie, 7, "", "", "X1", "Image_Movie"},
          Case{SignInGiftType::Ticket, 10, "", "", "X10", "Image_Ticket"}}) {
        SCOPED_TRACE(c.text);
        RewardMenu m;
        Home(m);
        ReceiveRewardPlane::Show(c.kind, c.num, c.name, c.picture);
        m.Seconds(1);
        EXPECT_EQ(m.Run("text Text_RecieveNum"), "text Text_RecieveNum = " + c.text + "\n");
        // All five images are checked, so one left on beside the right picture fails too.
        for (const char* picture :
             {"Image_Coin", "Image_Gun", "Image_Character", "Image_Movie", "Image_Ticket"})
            EXPECT_EQ(m.Run(std::string("shown ") + picture),
                      std::string("shown ") + picture + " = " +
                          (std::string(picture) == c.shown ? "true" : "false") + "\n");
    }
}

// The free reward offers the same thing all scene long; confirming pays it after the video and
// the notice replaces the popup; with no video ready confirming does nothing.
TEST(FreeRewardPlane, PaysItsOfferAfterAVideoAndOtherwiseDoesNothing) {
    for (const bool videoReady : {true, false}) {
        SCOPED_TRACE(videoReady ? "a video is ready" : "no video");
        RewardMenu m(videoReady);
        Home(m);
        m.controller().HttpPush(UIType::FreeRewardPlane);
        m.Seconds(1);
        // The pointer is read again after the popup has closed and reopened, so the window object
        // must outlive its closing.
        auto* plane = dynamic_cast<FreeRewardPlane*>(
            UIWindowManager::GetInstance().FindWindow(UIType::FreeRewardPlane));
        ASSERT_NE(plane, nullptr);
        // Copied before confirming, so the payment and the reopened popup are compared with the
        // offer first shown.
        const SignInGiftType kind = plane->rewardType;
        const int num = plane->num;
        EXPECT_EQ(m.Run("text Text_RewardNum"), "text Text_RewardNum = x" + std::to_string(num) + "\n");
        EXPECT_GE(num, 1);
        EXPECT_LE(num, kind == SignInGiftType::MedicalBag ? 4 : 2);
        // Covers the fixture's 0.2 s load, 0.5 s video and the notice's 0.6 s animation, 1.3 s in
        // all, so the notice already accepts the close tap below.
        m.Run("tap Button_Sure\nwait 2");
        const int gained = kind == SignInGiftType::Grenade      ? m.profile().GetGrenadeNum()
                           : kind == SignInGiftType::MedicalBag ? m.profile().GetHealthNum()
                                                                : m.profile().GetPlayerTickets();
        if (videoReady) {
            EXPECT_GE(gained, num);
            EXPECT_EQ(m.controller().httpWindowStack(), std::vector<UIType>{UIType::RecieveRewardPlane});
            EXPECT_EQ(m.Run("text Text_RecieveNum"), "text Text_RecieveNum = X" + std::to_string(num) + "\n");
            m.Run("tap Button_Close\nwait 1");
            EXPECT_TRUE(m.controller().httpWindowStack().empty());
            m.controller().HttpPush(UIType::FreeRewardPlane);
            m.Seconds(1);
            EXPECT_EQ(plane->num, num) << "the same offer in the same scene";
        } else {
            // The popup stays open, since no video ran to pay for the offer, and only Cancel
            // removes it.
            EXPECT_EQ(m.controller().httpWindowStack(), std::vector<UIType>{UIType::FreeRewardPlane});
            m.Run("tap Button_Cancel\nwait 1");
            EXPECT_TRUE(m.controller().httpWindowStack().empty());
        }
    }
}

}  // namespace
