/*
 * Plays through the death of the player in a deathmatch and in a mission, and checks what the
 * revival panels show and when he lives again. Each fixture builds its match in SetUp, kills the
 * player with one hit of 5000 damage, and then moves time on with Step and StepSeconds, so each
 * wait is counted from the death. The deathmatch panel opens its respawn button after seven
 * seconds; the mission panel drains in five and revives through a rewarded video. The ad fixtures
 * share the AdNetwork singleton and reset it before they create the ad service.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls_hud/HudFixture.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/BannerAdView.h"
#include "frontend/services/AdServiceManager.h"
#include "platform_services/RectangleBannerController.h"
#include "profile/WeaponManager.h"

using namespace hudtest;

namespace {

class DeathmatchRevival : public HudScene {
protected:
    void SetUp() override {
        // The catalogue names the killer's gun.
        Make("Catalogue")->AddComponent<WeaponManager>();
        c = Deathmatch(true);
    }
    // The killer is an index into all_players, which is how the tests look up the name the panel
    // must show. The extra step gives the panel a frame to open before a test reads it.
    void DieBy(int killer) {
        player->ApplyDamage(5000, killer, nullptr, false, KillType::ShotGun);
        Step();
    }
    GameController* c = nullptr;
};

TEST_F(DeathmatchRevival, ThePanelNamesTheKillerAndCountsDownFrom7To0) {
    c->all_players[5].kills = 3;
    c->all_players[5].deaths = 2;
    DieBy(5);
    ASSERT_TRUE(Shown("RevivalPlane"));
    EXPECT_EQ(TextOf("RevivalPlane/Card/KillerName"), c->all_players[5].name);
    EXPECT_EQ(TextOf("RevivalPlane/Card/KillerKills/Value"), "4") << "the kill of the player counts";
    EXPECT_EQ(TextOf("RevivalPlane/Card/KillerDeaths/Value"), "2");
    // An enemy of the team match carries the catalogue's AK47.
    EXPECT_EQ(TextOf("RevivalPlane/Card/KillerWeapon"), "AK47");
    std::vector<std::string> numbers;
    // A number stays on screen for many frames, so it is recorded only when it differs from the
    // last one. A number that came back later would be recorded again, which makes the list check
    // the order too.
    for (int i = 0; i < 9 * 60; ++i) {
        if (Shown("RevivalPlane/Text_Countdown")) {
            const std::string n = TextOf("RevivalPlane/Text_Countdown");
            if (numbers.empty() || numbers.back() != n) numbers.push_back(n);
        }
        Step();
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1"})) << "0 hides the number";
    EXPECT_TRUE(Shown("RevivalPlane/RespawnTip"));
}

TEST_F(DeathmatchRevival, TheRespawnButtonDoesNothingForSevenSecondsThenBringsThePlayerBack) {
    DieBy(4);
    float since = 0;
    for (float at : {0.5f, 3.f, 6.8f}) {
        StepSeconds(at - since);
        Tap("RevivalPlane/Button_Respawn");
        hud->OnClickShowRevivalVideo();
        Step();
        // The Step after the tap has used one frame, so it is added here. The next StepSeconds(at
        // - since) then lands on 3 and 6.8 seconds after the start of the loop, not a frame later
        // each time.
        since = at + combattest::kFrame;
        EXPECT_TRUE(Shown("RevivalPlane"));
        EXPECT_TRUE(player->isDead());
        EXPECT_FALSE(Shown("RevivalPlane/RespawnTip"));
    }
    StepSeconds(30);
    EXPECT_TRUE(player->isDead()) << "waiting never respawns by itself";
    Tap("RevivalPlane/Button_Respawn");
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("RevivalPlane"));
    EXPECT_FALSE(player->isDead());
    EXPECT_TRUE(Shown("GodManEffect")) << "spawn protection shows";
    StepSeconds(3.f);
    EXPECT_FALSE(Shown("GodManEffect"));
}

TEST_F(DeathmatchRevival, ASecondDeathStartsTheWaitAgain) {
    DieBy(4);
    StepSeconds(7.5f);
    Tap("RevivalPlane/Button_Respawn");
    // The test above sees GodManEffect gone 3.3 seconds after the respawn tap, so four seconds are
    // enough for the next hit to kill.
    StepSeconds(4.f);
    DieBy(6);
    EXPECT_EQ(TextOf("RevivalPlane/Card/KillerName"), c->all_players[6].name);
    EXPECT_FALSE(Shown("RevivalPlane/RespawnTip"));
    // Five seconds is short of the seven for this death but 16.5 after the first one, so the tap
    // would respawn the player if the wait still ran from the first death.
    StepSeconds(5.f);
    Tap("RevivalPlane/Button_Respawn");
    Step();
    EXPECT_TRUE(player->isDead());
}

// A mission with the ad service running; `videoReady` decides whether the network has a video.
class MissionRevival : public HudScene {
protected:
    static constexpr double kVideoSeconds = 3;
    void SetUp() override {
        // The video loads in 0.5 seconds, and the full second stepped at the end of SetUp covers
        // that, so the tests begin with a video ready.
        engine::AdNetworkSettings s;
        s.fillRate = 1;
        s.videoLoadSeconds = 0.5;
        s.videoSeconds = kVideoSeconds;
        engine::AdNetwork::Instance().Reset(s);
        ads = world.PersistentScene().CreateGameObject("AdServiceManager")->AddComponent<AdServiceManager>();
        m = Mission(false);
        StepSeconds(1);
    }
    // The killer is -1 here, which is no index into all_players, unlike in the deathmatch
    // fixtures.
    void Die() {
        player->ApplyDamage(5000, -1, nullptr, false, KillType::ShotGun);
        Step();
    }
    float Fill() const { return Get<engine::Image>("RevivalNormalPlane/Fill")->fillAmount; }
    AdServiceManager* ads = nullptr;
    GameControllerNormalMode* m = nullptr;
};

TEST_F(MissionRevival, LettingTheFillRunOutEndsTheMissionInFiveSeconds) {
    ASSERT_TRUE(ads->_rewardedVideoLoaded);
    Die();
    ASSERT_TRUE(Shown("RevivalNormalPlane"));
    // Half of the five seconds leaves half of the fill. The tolerance of 0.03 stands for 0.15
    // seconds of drain, and the 2.6 seconds below end at 5.1, just past empty.
    StepSeconds(2.5f);
    EXPECT_NEAR(Fill(), 0.5f, 0.03f);
    EXPECT_FALSE(player->activeDie);
    StepSeconds(2.6f);
    EXPECT_FALSE(Shown("RevivalNormalPlane"));
    EXPECT_TRUE(player->activeDie);
    // The mission status is read one step after activeDie is set.
    Step();
    EXPECT_EQ(m->curStatu, GameStatu::FAILD);
}

TEST_F(MissionRevival, ADeathWithTheLastKillOffersNoRevivalOverTheWonMission) {
    Die();
    ASSERT_TRUE(Shown("RevivalNormalPlane"));
    // The same blast took the last enemy.
    m->enemyGenerated = m->enemiesCount;
    // With both counters at enemiesCount the mission counts as won. They are set after the panel
    // has opened, so the win has to close a panel that is already draining.
    m->enemyDeathCounter = m->enemiesCount;
    StepSeconds(1.5f);
    EXPECT_EQ(m->curStatu, GameStatu::SUCCESS);
    EXPECT_FALSE(Shown("RevivalNormalPlane")) << "the end effect closed it";
    // Together with the 1.5 seconds above this passes the five second drain, so a panel still
    // running in the background would have failed the mission by now.
    StepSeconds(6);
    EXPECT_EQ(m->curStatu, GameStatu::SUCCESS) << "the drained panel does not lose the won mission";
}

TEST_F(MissionRevival, WithoutAReadyVideoTheMissionEndsAtOnceWithoutThePanel) {
    ads->_rewardedVideoLoaded = false;
    Die();
    EXPECT_FALSE(Shown("RevivalNormalPlane"));
    EXPECT_TRUE(player->activeDie);
    Step();
    EXPECT_EQ(m->curStatu, GameStatu::FAILD);
}

TEST_F(MissionRevival, AVideoClosedEarlyLeavesThePanelOpenAndStoppedUntilTheNextTry) {
    Die();
    StepSeconds(1);
    Tap("RevivalNormalPlane/Button_WatchVideo");
    // Read after the tap, since the tap is what stops the drain. About 0.8 is left after one
    // second.
    const float stopped = Fill();
    // One second into a video of three, so the close comes before the reward is earned.
    StepSeconds(1);
    engine::AdNetwork::Instance().PressClose();
    // Six seconds is more than the four that were left in the fill, so a drain that had gone on
    // would have ended the mission.
    StepSeconds(6);
    EXPECT_TRUE(Shown("RevivalNormalPlane")) << "no answer came";
    EXPECT_FLOAT_EQ(Fill(), stopped) << "the drain stays stopped";
    EXPECT_FALSE(player->activeDie);
    EXPECT_TRUE(player->isDead());

    StepSeconds(1);
    ASSERT_TRUE(ads->_rewardedVideoLoaded) << "the network loaded another video";
    Tap("RevivalNormalPlane/Button_WatchVideo");
    StepSeconds(static_cast<float>(kVideoSeconds) + 0.5f);
    EXPECT_FALSE(Shown("RevivalNormalPlane"));
    EXPECT_FALSE(player->isDead()) << "revived where he fell";
    EXPECT_EQ(m->curStatu, GameStatu::INGAME);
}

}  // namespace

namespace {

// A deathmatch with the ad service running; its rectangle banner is not asked for yet.
class RespawnBanner : public HudScene {
protected:
    void SetUp() override {
        engine::AdNetworkSettings s;
        s.fillRate = 1;
        s.bannerLoadSeconds = 0.2;
        engine::AdNetwork::Instance().Reset(s);
        engine::BannerAdView::ResetNetwork();
        ads = world.PersistentScene().CreateGameObject("AdServiceManager")->AddComponent<AdServiceManager>();
        Deathmatch(true);
    }
    // Looks for the component without creating it. Calling ads->RectangleBanner() here would make
    // the banner and hide whether the panel had asked for it.
    RectangleBannerController* Existing() const {
        return ads->gameObject().GetComponent<RectangleBannerController>();
    }
    bool BannerVisible() const {
        RectangleBannerController* banner = Existing();
        return banner && banner->bannerView && banner->bannerView->IsVisible();
    }
    // Runs whileOpen between the panel opening and the respawn. The 7.5 seconds are counted after
    // it returns, so the callback may step time freely. A failed ASSERT in here leaves this helper
    // but not the test that called it.
    void DieAndRespawn(const std::function<void()>& whileOpen) {
        player->ApplyDamage(5000, 4, nullptr, false, KillType::ShotGun);
        Step();
        ASSERT_TRUE(Shown("RevivalPlane"));
        whileOpen();
        StepSeconds(7.5f);
        Tap("RevivalPlane/Button_Respawn");
        Step();
        ASSERT_FALSE(Shown("RevivalPlane"));
    }
    AdServiceManager* ads = nullptr;
};

TEST_F(RespawnBanner, ALoadedBannerShowsAtTheTopWhileThePanelIsOpen) {
    RectangleBannerController* banner = ads->RectangleBanner();
    StepSeconds(0.5f);
    ASSERT_TRUE(banner->Loaded());
    EXPECT_FALSE(BannerVisible());
    DieAndRespawn([&] {
        EXPECT_TRUE(BannerVisible());
        EXPECT_EQ(banner->bannerView->position(), engine::BannerAdView::kTop);
        StepSeconds(3);
        EXPECT_TRUE(BannerVisible()) << "for as long as the panel is open";
    });
    EXPECT_FALSE(BannerVisible());
    EXPECT_TRUE(banner->Loaded()) << "kept for the next death";
    EXPECT_EQ(engine::BannerAdView::LoadCount(), 1);
}

TEST_F(RespawnBanner, WithoutALoadedBannerNothingShowsAndTheFirstRequestStarts) {
    ASSERT_EQ(Existing(), nullptr);
    DieAndRespawn([&] {
        ASSERT_NE(Existing(), nullptr) << "the panel asked for the banner";
        EXPECT_FALSE(BannerVisible());
        // The controller makes its view and its first request in its own start, a frame after the
        // panel created it.
        Step();
        ASSERT_NE(Existing()->bannerView, nullptr);
        EXPECT_TRUE(Existing()->bannerView->IsLoading());
        StepSeconds(1);
        EXPECT_TRUE(Existing()->Loaded());
        EXPECT_FALSE(BannerVisible()) << "a banner loaded while the panel is open stays hidden";
    });
    EXPECT_FALSE(BannerVisible());
    // Lets the spawn protection from the respawn run out, or the second hit would not open the
    // panel.
    StepSeconds(4);
    player->ApplyDamage(5000, 4, nullptr, false, KillType::ShotGun);
    Step();
    ASSERT_TRUE(Shown("RevivalPlane"));
    EXPECT_TRUE(BannerVisible()) << "the next death shows it";
}

}  // namespace
