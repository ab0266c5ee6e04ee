/*
 * Opens the mission results panel on a finished level and checks what it pays, which buttons it
 * shows and where they lead. Open puts the level, the stored progress and the match counters in
 * place, then activates the panel and hands it the outcome, so the payment is already made when
 * Open returns. The tests then compare the profile, the panel's texts and the daily task counts,
 * or tap a button and step frames until the scene has changed.
 */
#include <gtest/gtest.h>

#include "ResultsFixture.h"
#include "match/UIFinishNormal.h"

using namespace resultstest;

namespace {

class MissionResults : public ResultsWorld {
protected:
    // The mission panel of a finished level `level` of "NormalMap2", whose stored progress is
    // `progress`, opened by the controller's end sequence.
    UIFinishNormal* Open(bool success, int level, int progress, int kills = 5, int headShots = 1) {
        GameConst& rules = GameConst::GetInstance();
        rules.currentMapName = "NormalMap2";
        rules.currentNormalMapLevel = level;
        Archive().SetMapLevel("NormalMap2", progress);
        MatchCounters(kills, headShots);
        root = Instantiate("UIInterface/hud/UIFinishNormal");
        EXPECT_FALSE(root->activeSelf());
        root->SetActive(true);
        panel = root->GetComponent<UIFinishNormal>();
        panel->SetGameEndValue(success);
        return panel;
    }

    // Both point into the scene and are overwritten by the next Open; a scene change leaves them
    // dangling.
    engine::GameObject* root = nullptr;
    UIFinishNormal* panel = nullptr;
};

// gold is the level's own win gold without the pay for kills and head shots, and tickets is the
// expected gain, not the balance.
struct MissionCase {
    const char* what;
    bool success;
    int level, progress;
    int gold, tickets;
};

TEST_F(MissionResults, LevelGoldOnAWinAndTheLevelsTicketsEitherWay) {
    // Levels count from 0, and one is new while the stored progress equals it: level 4 on progress
    // 4 is new, on progress 5 replayed. The new wins fit 500 + 50 x level, so 700 at level 4 and
    // 1450 at level 19; a replay pays a flat 500.
    const std::vector<MissionCase> cases = {
        {"a new fifth level won", true, 4, 4, 700, 2},
        {"a new fifth level failed still pays its tickets", false, 4, 4, 0, 2},
        {"a level played again", true, 4, 5, 500, 0},
        {"a new first level failed", false, 0, 0, 0, 0},
        {"the last level, new", true, 19, 19, 1450, 5},
    };
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile lives through the whole loop, so each case measures its gain from fresh
        // balances.
        const int moneyBefore = Archive().GetPlayerMoney();
        const int ticketsBefore = Archive().GetPlayerTickets();
        const int killsBefore = Archive().GetKillNum();
        Open(c.success, c.level, c.progress);
        // Five kills at 50 and one head shot at 100 are paid on a failure too: 350 then, 1050 for
        // the first case.
        EXPECT_EQ(panel->reward, 5 * 50 + 1 * 100 + c.gold);
        EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + panel->reward);
        EXPECT_EQ(Archive().GetPlayerTickets(), ticketsBefore + c.tickets);
        EXPECT_EQ(Archive().GetKillNum(), killsBefore + 5);
        EXPECT_EQ(TextOf(root, "Text_WinAddCash"), "+" + std::to_string(c.gold));
        EXPECT_EQ(TextOf(root, "Text_KillNum"), "x5");
        EXPECT_EQ(TextOf(root, "Text_HeadShotsAddCash"), "+100");
        EXPECT_EQ(Shown(root, "Tickets"), c.tickets >= 1);
        EXPECT_EQ(TextOf(root, "Tickets/Text_TicketsAddNum"), "x" + std::to_string(c.tickets));
        EXPECT_EQ(Shown(root, "ResultPanel/Button_Next"), c.success);
        EXPECT_EQ(Shown(root, "ResultPanel/Button_Retry"), !c.success);
        EXPECT_TRUE(Shown(root, "ResultPanel/Button_End"));
        EXPECT_EQ(Shown(root, "WinTitle"), c.success);
        EXPECT_EQ(Shown(root, "LoseTitle"), !c.success);
        // The panel and the counters must both go before the next case creates its own, and the
        // frame lets the destruction take effect.
        engine::Destroy(root);
        engine::Destroy(&GameManager::Instance->gameObject());
        Frames(1);
    }
    // Five cases, three of them won. The fixture leaves isTeamMode true, so the zero shows that
    // missions stay out of the team count even then.
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GamePlayCount), 5);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameWinCount), 3);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameTeamPlayCount), 0);
}

TEST_F(MissionResults, TheMissionPanelPaysOnceEvenWhenOpenedAgain) {
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(true, 4, 4);
    root->SetActive(false);
    root->SetActive(true);
    panel->SetGameEndValue(true);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 250 + 100 + 700);
    EXPECT_EQ(Archive().GetPlayerTickets(), 2);
}

TEST_F(MissionResults, DoublingDoublesTheMoneyButNotTheTickets) {
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(true, 4, 4);
    WaitForVideo();
    Frames(1);
    Tap(Child(root, "ResultPanel/Button_Double"));
    WatchVideoToTheEnd();
    EXPECT_EQ(panel->reward, 2 * 1050);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 2 * 1050);
    EXPECT_EQ(Archive().GetPlayerTickets(), 2);
    // The total is counted up on screen, so its text is read only after the delay and the count
    // have run out.
    Seconds(UIFinishBase::kCountUpDelay + 1.2);
    EXPECT_EQ(TextOf(root, "Text_Reward"), "x2100");
}

TEST_F(MissionResults, NextAsksTheMenuForTheLevelList) {
    Open(true, 4, 4);
    Frames(1);
    // Read after the payment, so that only the save made by the tap is counted.
    const int version = Archive().GetLocalSavedVersion();
    Tap(Child(root, "ResultPanel/Button_Next"));
    EXPECT_EQ(Archive().GetLocalSavedVersion(), version + 1);
    EXPECT_TRUE(loadingOnces->isToNextLevel);
    EXPECT_TRUE(loadingOnces->isShowAdsFromSettlement);
    Frames(1);
    EXPECT_EQ(scene().name(), "Start");
}

TEST_F(MissionResults, EndReturnsToTheMenuWithoutTheLevelList) {
    Open(false, 2, 2);
    Frames(1);
    Tap(Child(root, "ResultPanel/Button_End"));
    EXPECT_FALSE(loadingOnces->isToNextLevel);
    EXPECT_TRUE(loadingOnces->isShowAdsFromSettlement);
    Frames(1);
    EXPECT_EQ(scene().name(), "Start");
}

TEST_F(MissionResults, RetryPlaysTheSameSceneAgain) {
    Open(false, 2, 2);
    Frames(1);
    // The reloaded scene has the same name, so the name alone proves nothing; this reference turns
    // false once the old panel is destroyed, where root would dangle.
    engine::Ref<engine::GameObject> oldPanel(root);
    Tap(Child(root, "ResultPanel/Button_Retry"));
    Frames(1);
    EXPECT_EQ(scene().name(), kProbeScene);
    EXPECT_FALSE(oldPanel) << "the scene was built anew";
    EXPECT_NE(engine::GameObject::Find("ProbeMarker"), nullptr);
    EXPECT_FALSE(loadingOnces->isShowAdsFromSettlement);
}

}  // namespace
