/*
 * Plays short matches on the HUD scene and checks what the player would see: kill notices, health
 * bar, clock, hints, end pictures and counters. Tests cause events through the game side, such as
 * damage on hit boxes, time left or button taps, or call the HUD directly, then look up its
 * children by path. HudNotices starts a team match before each test, while the other fixtures
 * leave that to the test body. Notices are checked right after the call that raises them, whereas
 * the bar, clock and scores need a step first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "match/GameManager.h"
#include "profile/ArchiveData.h"

using namespace hudtest;

namespace {

class HudNotices : public HudScene {
protected:
    void SetUp() override { c = Deathmatch(true); }
    // A plain or head-shot kill of enemy bot `id` by the player, through the bot's hit boxes.
    void Kill(int id, bool head = false) {
        engine::GameObject* bot = Bot(*c, id);
        // A failed ASSERT leaves only this helper and the calling test goes on, so the message
        // names the bot to make later failures easy to trace.
        ASSERT_NE(bot, nullptr) << "bot " << id;
        // 5000 is far beyond the 100 hit points of full health, so a single hit kills whichever
        // box it lands on.
        Box(*bot, head ? "Head" : "Torso")->Damage(5000, 0, head ? KillType::Sniper : KillType::ShotGun);
    }
    GameController* c = nullptr;
};

TEST_F(HudNotices, TwoQuickKillsShowTheStreakAndTheNoticeStaysASecondAfterTheSecond) {
    Kill(4);
    EXPECT_EQ(TextOf("KillShoot/KillNum"), "KILL x1");
    EXPECT_TRUE(Shown("KillShoot"));
    StepSeconds(0.5f);
    Kill(5);
    EXPECT_EQ(TextOf("KillShoot/KillNum"), "KILL x2");
    EXPECT_EQ(hud->PlayerLifeKill(), 2) << "the announcer says double kill";
    StepSeconds(0.9f);
    EXPECT_TRUE(Shown("KillShoot")) << "1.4 s after the first kill, 0.9 s after the second";
    // This is 1.6 s after the first kill and 1.1 s after the second, so the notice closes a second
    // after the latest kill.
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown("KillShoot"));
    EXPECT_EQ(GameManager::Instance->killEnemyNum, 2);
}

TEST_F(HudNotices, AHeadShotBetweenTwoKillsCountsInTheStreakButNotAsAPlainKill) {
    Kill(4);
    Kill(5, true);
    EXPECT_TRUE(Shown("HeadShoot"));
    EXPECT_EQ(TextOf("KillShoot/KillNum"), "KILL x1") << "a head shot leaves the kill text alone";
    EXPECT_EQ(hud->PlayerLifeKill(), 1);
    // The head shot was the second kill of the streak though it left the text at x1, so the next
    // plain kill jumps straight to x3.
    Kill(6);
    EXPECT_EQ(TextOf("KillShoot/KillNum"), "KILL x3");
    // The test steps no frames between the three kills, so these two waits place the end of the
    // head-shot picture between 1.4 and 1.6 s, later than the plain notice's one second.
    StepSeconds(1.4f);
    EXPECT_TRUE(Shown("HeadShoot"));
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown("HeadShoot"));
    EXPECT_EQ(GameManager::Instance->killEnemyNum, 2);
    EXPECT_EQ(GameManager::Instance->headShotNum, 1);
}

TEST_F(HudNotices, AfterThePlayersDeathTheNextKillStartsTheStreakAgain) {
    Kill(4);
    Kill(5);
    player->ApplyDamage(5000, 6, nullptr, false, KillType::ShotGun);
    Step();
    StepSeconds(7.2f);
    Tap("RevivalPlane/Button_Respawn");
    StepSeconds(0.5f);
    ASSERT_FALSE(player->isDead());
    StepSeconds(5.f);
    Kill(7);
    // Two kills came before the death, so a streak that outlived it would read x3 here.
    EXPECT_EQ(TextOf("KillShoot/KillNum"), "KILL x1");
    EXPECT_EQ(hud->PlayerLifeKill(), 1) << "first blood again";
}

TEST_F(HudNotices, TheHealthBarIs350UnitsAtFullHealthAndRedFromHalfDown) {
    struct Case {
        float hitPoints;
        float width;
        bool red;
    };
    // The bar is 3.5 units per hit point with the fraction dropped: 51 gives 178.5 and shows 178,
    // 1 gives 3.5 and shows 3. Health above 100 is not capped, so 150 gives 525. Red includes 50
    // itself, while 51 still has the normal colour.
    const std::vector<Case> cases = {
        {100, 350, false}, {51, 178, false}, {50, 175, true}, {1, 3, true}, {150, 525, false},
    };
    auto* bar = Get<engine::Image>("Health/HpBar");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hitPoints);
        player->hitPoints = k.hitPoints;
        Step();
        EXPECT_FLOAT_EQ(bar->rectTransform()->sizeDelta.x, k.width);
        EXPECT_EQ(bar->color == hud->healthLowColor, k.red);
        EXPECT_EQ(bar->color == hud->healthColor, !k.red);
    }
}

// The clock seen second by second as the match runs out: the countdown and the warning windows.
TEST_F(HudNotices, TheClockWarnsFrom29To28AndCountsDownFrom5To1) {
    struct Second {
        int left;
        const char* clock;
        bool countdown;
        bool warning;
        bool warnColour;
    };
    // Three separate windows are sampled on both sides of their edges: the warning sign at 29 and
    // 28, the warning colour from 29 down to 1, and the big countdown from 5 to 1. At 0 all three
    // are off again.
    const std::vector<Second> seconds = {
        {31, "00:31", false, false, false}, {30, "00:30", false, false, false},
        {29, "00:29", false, true, true},   {28, "00:28", false, true, true},
        {27, "00:27", false, false, true},  {6, "00:06", false, false, true},
        {5, "00:05", true, false, true},    {3, "00:03", true, false, true},
        {1, "00:01", true, false, true},    {0, "00:00", false, false, false},
    };
    auto* clock = Get<engine::Text>("TopBar/TeamTime/ClockBg/Clock");
    // The normal colour is read from the label before any warning, so the test does not depend on
    // which colour the scene gives it.
    const engine::Color white = clock->color;
    for (const Second& s : seconds) {
        SCOPED_TRACE(s.left);
        c->timeLeft = s.left;
        c->gameTimeTicket = 0;
        Step(30);
        // The match clock may have moved during the 30 frames, so the wanted second is written
        // again and the last step draws that value.
        c->timeLeft = s.left;
        Step();
        EXPECT_EQ(clock->text, s.clock);
        EXPECT_EQ(Shown("EndClock"), s.countdown);
        if (s.countdown) {
            EXPECT_EQ(TextOf("EndClock"), std::to_string(s.left));
        }
        EXPECT_EQ(Shown("TopBar/TimeWarning"), s.warning);
        EXPECT_EQ(!(clock->color == white), s.warnColour);
    }
}

TEST_F(HudNotices, TheNoTimeHintShowsAt27SecondsOncePerProfile) {
    EXPECT_EQ(ArchiveData::GetInstance().GetIsShowNoTime(), 0);
    c->timeLeft = 27;
    Step();
    EXPECT_TRUE(Shown("NoTimeTips"));
    EXPECT_EQ(ArchiveData::GetInstance().GetIsShowNoTime(), 1);
    // The hint is hidden by hand and the same second is played again, so if it showed now it could
    // only be because the HUD opened it a second time.
    Child("NoTimeTips")->SetActive(false);
    c->timeLeft = 27;
    Step();
    EXPECT_FALSE(Shown("NoTimeTips")) << "the stored flag keeps it from coming back";
}

TEST_F(HudNotices, ThePickUpNoticeHoldsThreeSecondsThenFadesOut) {
    hud->ShowPickUpPanel(30, CombatHud::PickUpAmmo);
    auto* group = Get<engine::CanvasGroup>("PickUpPanel");
    EXPECT_EQ(TextOf("PickUpPanel/Count"), "+30");
    EXPECT_EQ(Get<engine::Image>("PickUpPanel/Image")->sprite, "UIInterface/hud/Icons/Pickup_Ammo");
    EXPECT_FLOAT_EQ(group->alpha, 1);
    StepSeconds(2.9f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // At 4.4 s the fade must be partly done; the bounds on both sides tell a gradual fade from a
    // sudden cut. Two seconds later it has to be over.
    StepSeconds(1.5f);
    EXPECT_GT(group->alpha, 0.05f);
    EXPECT_LT(group->alpha, 0.95f);
    StepSeconds(2.f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    hud->ShowPickUpPanel(1, CombatHud::PickUpGrenade);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "a new pickup shows at once";
    EXPECT_EQ(Get<engine::Image>("PickUpPanel/Image")->sprite, "UIInterface/hud/Icons/Pickup_Grenade");
}

TEST_F(HudNotices, TheHealingEffectLastsASecondFromTheLastKit) {
    hud->ShowAddHpEffect();
    EXPECT_TRUE(Shown("HpEffect"));
    StepSeconds(0.8f);
    hud->ShowAddHpEffect();
    // Now 1.6 s after the first kit but only 0.8 s after the second; a close still timed from the
    // first would have hidden the effect at 1 s.
    StepSeconds(0.8f);
    EXPECT_TRUE(Shown("HpEffect")) << "the second kit restarted the close";
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("HpEffect"));
}

TEST_F(HudNotices, TheEndPictureMatchesTheResultAndClosesTheRespawnPanel) {
    player->ApplyDamage(5000, 5, nullptr, false, KillType::ShotGun);
    Step();
    ASSERT_TRUE(Shown("RevivalPlane"));
    hud->ShowGameEndEffect(false);
    EXPECT_TRUE(Shown("LoseEffect"));
    EXPECT_FALSE(Shown("WinEffect"));
    EXPECT_FALSE(Shown("RevivalPlane"));
    // Called with no close in between, so showing the win picture has to take the lose picture
    // away by itself.
    hud->ShowGameEndEffect(true);
    EXPECT_TRUE(Shown("WinEffect"));
    EXPECT_FALSE(Shown("LoseEffect"));
    hud->CloseEndGameEffect();
    EXPECT_FALSE(Shown("WinEffect"));
    EXPECT_FALSE(Shown("LoseEffect"));
}

TEST_F(HudNotices, TheSettingsButtonOpensTheEmptyPanelAndItsCloseButtonShutsIt) {
    EXPECT_FALSE(Shown("Setting"));
    Tap("Button_Set");
    EXPECT_TRUE(Shown("Setting"));
    Tap("Setting/Panel/Button_Close");
    EXPECT_FALSE(Shown("Setting"));
}

TEST_F(HudNotices, TheWeaponButtonOpensTheChooserAndPutsAwayTheNoAmmunitionHint) {
    hud->ShowNoBulletPlane();
    EXPECT_TRUE(Shown("NoBulletTips"));
    EXPECT_EQ(ArchiveData::GetInstance().GetIsShowNoBullet(), 1);
    Tap("Button_Weapon");
    EXPECT_TRUE(GameManager::Instance->isShowWeaponChoosePlane);
    EXPECT_FALSE(Shown("NoBulletTips"));
}

TEST_F(HudNotices, ATeamMatchShowsTheScoresAndTheScoreboardButton) {
    EXPECT_TRUE(Shown("TopBar/TeamTime"));
    EXPECT_FALSE(Shown("TopBar/SoloTime"));
    EXPECT_TRUE(Shown("Button_Info"));
    Kill(4);
    // The kill notice appears within the kill, but the score is checked only after a frame has let
    // the HUD refresh its counters.
    Step();
    EXPECT_EQ(TextOf("TopBar/TeamTime/Team1Bg/Team1Score"), "1");
    EXPECT_EQ(TextOf("TopBar/TeamTime/Team2Bg/Team2Score"), "0");
}

class HudCounters : public HudScene {};

TEST_F(HudCounters, ASoloMatchShowsTheTopKillCountAgainstFifteen) {
    GameController* c = Deathmatch(false);
    Step();
    EXPECT_TRUE(Shown("TopBar/SoloTime"));
    EXPECT_FALSE(Shown("TopBar/TeamTime"));
    EXPECT_EQ(TextOf("TopBar/SoloTime/SoloWin"), "/15");
    EXPECT_EQ(TextOf("TopBar/SoloTime/SoloMax"), "0");
    // The count is written straight into a bot's entry while the player still has none, so a HUD
    // that showed the player's own kills would stay at 0.
    c->all_players[3].kills = 4;
    Step();
    EXPECT_EQ(TextOf("TopBar/SoloTime/SoloMax"), "4") << "a bot's count when it leads";
}

TEST_F(HudCounters, AMissionShowsTheEnemiesLeftOfItsTotalAndNoScoreboardButton) {
    GameControllerNormalMode* m = Mission(false);
    Step();
    EXPECT_TRUE(Shown("TopBar/SoloTime"));
    EXPECT_FALSE(Shown("Button_Info"));
    EXPECT_EQ(TextOf("TopBar/SoloTime/SoloWin"), "/4");
    EXPECT_EQ(TextOf("TopBar/SoloTime/SoloMax"), "4");
    std::vector<HealthScript*> enemies = engine::GameObject::FindObjectsOfType<HealthScript>();
    ASSERT_FALSE(enemies.empty());
    // It does not matter which enemy dies, since the HUD shows only how many are left: 4 minus 1
    // death is 3.
    Box(enemies.front()->gameObject(), "Torso")->Damage(5000, 0, KillType::ShotGun);
    Step();
    EXPECT_EQ(m->enemyDeathCounter, 1);
    EXPECT_EQ(TextOf("TopBar/SoloTime/SoloMax"), "3");
}

}  // namespace

namespace {

class HudDebugToggles : public HudScene {};

TEST_F(HudDebugToggles, EnemiesAndRainGoAwayAndComeBack) {
    GameController* c = Deathmatch(true);
    engine::GameObject* rain = Make("nostatic");
    std::vector<engine::GameObject*> bots;
    // Entry 0 is left out of the list and the player is checked apart. Collecting the bots before
    // hiding them lets both passes look at the very same objects.
    for (size_t id = 1; id < c->all_players.size(); ++id) bots.push_back(Bot(*c, static_cast<int>(id)));
    hud->CloseEnemyFun();
    for (engine::GameObject* b : bots) EXPECT_FALSE(b->activeSelf()) << b->name;
    EXPECT_TRUE(playerObject->activeSelf()) << "the player is no enemy";
    // The same call works as a switch: the first hides the enemies and the second brings them
    // back. CloseRainFunc behaves the same way.
    hud->CloseEnemyFun();
    for (engine::GameObject* b : bots) EXPECT_TRUE(b->activeSelf()) << b->name;
    hud->CloseRainFunc();
    EXPECT_FALSE(rain->activeSelf());
    hud->CloseRainFunc();
    EXPECT_TRUE(rain->activeSelf());
}

}  // namespace
