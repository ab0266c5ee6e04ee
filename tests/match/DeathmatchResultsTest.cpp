/*
 * Checks what the results panel of a finished deathmatch pays, stores, logs and shows. A test sets
 * up a finished match with Deathmatch, gives the player's kill and head shot counts with
 * MatchCounters where they matter, and then calls Open. The payout happens inside Open, so stored
 * levels, the language and the money to compare with must be in place before it. The roster
 * decides the scoreboard and the top killer, while the paid kills come from the counters. Later
 * effects, such as the count-up, the video button and scene changes, need frames or seconds to
 * pass.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ResultsFixture.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/LocalizationTestSupport.h"
#include "engine/ui/Image.h"
#include "match/CardPrize.h"
#include "match/UIFinish.h"

using namespace resultstest;

namespace {

// Eight combatants of a team match: the player and three allies, then four enemies.
std::vector<Combatant> TeamRoster(int playerKills) {
    // The index in this list is the scoreboard row: 0 to 3 are the player's side, 4 to 7 the
    // enemies. With playerKills 8 the sides total 11 and 6 and the player is top killer; with 0
    // the top count is Emma's 3.
    return {{"Me", playerKills, 1}, {"Andy", 2, 3}, {"Paul", 1, 2}, {"Helen", 0, 4},
            {"Emma", 3, 2},         {"Noah", 2, 1}, {"Mia", 1, 1},  {"Liam7", 0, 2}};
}

// Holds the panel under test on top of the results world. Open overwrites root and panel, so in a
// test that loops they refer to the latest panel alone.
class DeathmatchResults : public ResultsWorld {
protected:
    // The panel of a deathmatch scene, opened by the controller's end sequence.
    UIFinish* Open(bool success) {
        root = Instantiate("UIInterface/hud/UIFinish");
        EXPECT_FALSE(root->activeSelf()) << "the results wait hidden until the end";
        // Enabling the panel puts it on its result page and clears its paid flag, so it has to
        // come before the outcome is handed over.
        root->SetActive(true);
        panel = root->GetComponent<UIFinish>();
        // Pays and fills in the texts before it returns; callers check money and labels right
        // after Open without running a frame.
        panel->SetGameEndValue(success);
        return panel;
    }
    // Reads the analytics file of the fixture's own profile, one JSON document per line, in the
    // order written. A line that is not valid JSON makes parse throw, which fails the calling
    // test.
    std::vector<nlohmann::json> AnalyticsEvents() const {
        std::vector<nlohmann::json> out;
        for (const std::string& line :
             services_test::ReadLines(profile.Folder() / engine::Analytics::kFileName))
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    // Both stay null until Open has run.
    engine::GameObject* root = nullptr;
    UIFinish* panel = nullptr;
};

TEST_F(DeathmatchResults, AWonTeamMatchAsTopKillerPays3500) {
    // Level 3 is stored up front so that the raise to 4 and the logged level 3 can be told apart
    // below.
    Archive().SetMapLevel(ArchiveData::kTeamMode, 3);
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(true);

    // 6 kills at 50 make 300, 2 head shots at 100 make 200, the win adds 1000 and the top killer
    // 2000: 3500 together. The roster's 8 kills are not what is paid for.
    EXPECT_EQ(panel->reward, 3500);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 3500);
    EXPECT_EQ(TextOf(root, "Text_KillNum"), "x6");
    EXPECT_EQ(TextOf(root, "Text_KillAddCash"), "+300");
    EXPECT_EQ(TextOf(root, "Text_HeadShotsNum"), "x2");
    EXPECT_EQ(TextOf(root, "Text_HeadShotsAddCash"), "+200");
    EXPECT_EQ(TextOf(root, "Text_WinAddCash"), "+1000");
    EXPECT_EQ(TextOf(root, "Text_GotFirstAddCash"), "+2000");
    EXPECT_TRUE(Shown(root, "WinTitle"));
    EXPECT_FALSE(Shown(root, "LoseTitle"));
    EXPECT_TRUE(Shown(root, "ResultPanel/Button_Next"));
    EXPECT_FALSE(Shown(root, "CardsPanel"));

    EXPECT_EQ(Archive().GetKillNum(), 6);
    EXPECT_EQ(Archive().GetHeadshotNum(), 2);
    EXPECT_EQ(Archive().GetTeamWins(), 1);
    EXPECT_EQ(Archive().GetMapLevel(ArchiveData::kTeamMode), 4);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GamePlayCount), 1);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameTeamPlayCount), 1);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameSoloPlayCount), 0);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameWinCount), 1);
    // The level logged is the one the match was played at, before the win raised it.
    const std::vector<nlohmann::json> events = AnalyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], engine::Analytics::kEventLevelUp);
    EXPECT_EQ(events[0]["parameters"][engine::Analytics::kParameterCharacter], "level1");
    EXPECT_EQ(events[0]["parameters"][engine::Analytics::kParameterLevel], 3);
}

TEST_F(DeathmatchResults, ThePanelSpeaksTheRunsLanguage) {
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    // The language must be in force before the panel opens, because the title is read straight
    // after Open.
    localization_test::UseLanguage chinese("ChineseSimplified");
    Open(true);
    EXPECT_EQ(TextOf(root, "WinTitle/Text"), "胜利");
}

TEST_F(DeathmatchResults, ALostSoloMatchStillPaysTheTopKillerBonusButOffersNoPrizes) {
    // The player's 15 kills tie the winner's, so he is a top killer of a lost match.
    Deathmatch(false,
               {{"Me", 15, 4}, {"Andy", 15, 6}, {"Paul", 3, 7}, {"Ava", 2, 5}, {"Mia", 1, 3}, {"Noah", 0, 9}},
               GameStatu::FAILD);
    MatchCounters(12, 3);
    // A level other than 0 lets the check after the loss tell an untouched level from a reset one.
    Archive().SetMapLevel(ArchiveData::kSoloMode, 2);
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(false);

    // 600 for the kills, 300 for the head shots and 2000 for the shared top place give 2900; the
    // win part is 0.
    EXPECT_EQ(panel->reward, 12 * 50 + 3 * 100 + 2000);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 2900);
    EXPECT_EQ(TextOf(root, "Text_WinAddCash"), "+0");
    EXPECT_EQ(TextOf(root, "Text_GotFirstAddCash"), "+2000");
    EXPECT_FALSE(Shown(root, "ResultPanel/Button_Next"));
    EXPECT_TRUE(Shown(root, "ResultPanel/Button_End"));
    EXPECT_TRUE(Shown(root, "LoseTitle"));
    EXPECT_FALSE(Shown(root, "WinTitle"));
    EXPECT_EQ(Archive().GetTeamWins(), 0);
    EXPECT_EQ(Archive().GetMapLevel(ArchiveData::kSoloMode), 2);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameSoloPlayCount), 1);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameTeamPlayCount), 0);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameWinCount), 0);
}

TEST_F(DeathmatchResults, ASoloWinRaisesTheWinsAndTheSoloLevel) {
    Deathmatch(false,
               {{"Me", 15, 1}, {"Andy", 9, 6}, {"Paul", 3, 7}, {"Ava", 2, 5}, {"Mia", 1, 3}, {"Noah", 0, 9}},
               GameStatu::SUCCESS);
    MatchCounters(15, 0);
    Open(true);
    // 750 for 15 kills, 1000 for the win and 2000 for the top place: 3750, with no head shots to
    // add.
    EXPECT_EQ(panel->reward, 15 * 50 + 1000 + 2000);
    EXPECT_EQ(Archive().GetTeamWins(), 1) << "solo wins count too";
    // The test stores no level beforehand, so the solo level goes from 0 to 1 while the team level
    // stays 0: the two modes advance separately.
    EXPECT_EQ(Archive().GetMapLevel(ArchiveData::kSoloMode), 1);
    EXPECT_EQ(Archive().GetMapLevel(ArchiveData::kTeamMode), 0);
}

// One match's counters and whether each total's key must exist in the store afterwards. The key
// tells a total that was never written from one written as 0, since both read back as 0.
struct TotalsCase {
    int kills, headShots;
    bool killKeyWritten, headShotKeyWritten;
};

TEST_F(DeathmatchResults, MatchCountsReachTheStoredTotalsOnlyWhenAtLeastOne) {
    const std::vector<TotalsCase> cases = {
        {0, 0, false, false}, {3, 0, true, false}, {0, 2, false, true}, {4, 1, true, true}};
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kills << " kills, " << c.headShots << " head shots");
        // A new profile for every pass keeps the totals from adding up across cases: the last one
        // expects 4 kills, not 3 + 4 = 7.
        services_test::FreshProfile fresh;
        Deathmatch(true, TeamRoster(0), GameStatu::FAILD);
        GameManager* counters = MatchCounters(c.kills, c.headShots);
        Open(false);
        EXPECT_EQ(fresh.Store().HasKey(ArchiveData::kKillNum), c.killKeyWritten);
        EXPECT_EQ(fresh.Store().HasKey(ArchiveData::kHeadshotNum), c.headShotKeyWritten);
        EXPECT_EQ(Archive().GetKillNum(), c.kills);
        EXPECT_EQ(Archive().GetHeadshotNum(), c.headShots);
        // The panel, the counters and the controller go, and a frame runs, while this pass's
        // profile still exists; fresh is destroyed at the closing brace.
        engine::Destroy(root);
        engine::Destroy(&counters->gameObject());
        engine::Destroy(&GameController::instance->gameObject());
        Frames(1);
    }
    // Back to the fixture's profile for the world's own teardown.
    engine::SettingsStore::SetCurrent(&profile.Store());
}

TEST_F(DeathmatchResults, TheResultIsPaidOncePerOpening) {
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(true);
    // The paid flag set by the first call makes this one pay nothing: the money rises by 3500, not
    // 7000, and the stored kills stay 6 instead of becoming 12.
    panel->SetGameEndValue(true);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 3500);
    EXPECT_EQ(Archive().GetKillNum(), 6);
}

TEST_F(DeathmatchResults, TheCountUpStartsFiveSecondsLaterAndAdvances70PerFrameFor50Frames) {
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    Open(true);
    const std::string before = TextOf(root, "Text_Reward");
    // Stops 0.05 s short of the delay, where neither the text nor the counter may have moved yet.
    Seconds(UIFinishBase::kCountUpDelay - 0.05);
    EXPECT_EQ(TextOf(root, "Text_Reward"), before);
    EXPECT_EQ(panel->currentReward, 0);
    Until([&] { return panel->currentReward > 0; }, 0.2);
    EXPECT_EQ(panel->rewardCount, 3500);
    // Starts with the value of the first step, so shown[i] is the value after i + 1 steps. 3500
    // over 50 steps is 70 a step, which puts shown[49] at 3500; the further frames run past that
    // to show that the counter does not overshoot.
    std::vector<int> shown{panel->currentReward};
    for (int i = 0; i < 55; ++i) {
        Frames(1);
        shown.push_back(panel->currentReward);
    }
    for (int frame = 0; frame < 50; ++frame) EXPECT_EQ(shown[frame], 70 * (frame + 1)) << "frame " << frame;
    EXPECT_EQ(shown[50], 3500) << "it stops at the reward";
    EXPECT_EQ(shown.back(), 3500);
    EXPECT_EQ(TextOf(root, "Text_Reward"), "x3500");
}

TEST_F(DeathmatchResults, DoublingPaysTheRewardAgainAndCountsOnFromTheShownValue) {
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(true);
    WaitForVideo();
    // The panel needs a frame after the video is ready before its button appears.
    Frames(1);
    engine::GameObject* doubleButton = Child(root, "ResultPanel/Button_Double");
    EXPECT_TRUE(doubleButton->activeInHierarchy()) << "offered while a video is ready";

    // Into the count-up, then the person asks for the video.
    Seconds(UIFinishBase::kCountUpDelay);
    // 1400 is 20 steps of 70, well inside the count-up, so a restart from 0 after the video would
    // show up in the values below.
    Until([&] { return panel->currentReward >= 1400; }, 1);
    Tap(doubleButton);
    WatchVideoToTheEnd();
    EXPECT_TRUE(panel->isDoubleReward);
    // The reward itself becomes 7000, while the video adds just the second 3500 to the 3500
    // already paid at opening.
    EXPECT_EQ(panel->reward, 7000);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 7000);
    Frames(1);
    EXPECT_FALSE(doubleButton->activeInHierarchy()) << "a doubled reward is not offered again";

    // The count-up went on from where it stood, not from 0, and ends at the doubled reward.
    std::vector<int> shown;
    // Even at 70 a frame, 80 frames cover the 5600 from 1400 to 7000. The values may stand still
    // but must not fall.
    for (int i = 0; i < 80; ++i) {
        shown.push_back(panel->currentReward);
        Frames(1);
    }
    EXPECT_GE(shown.front(), 1400);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_EQ(TextOf(root, "Text_Reward"), "x7000");
    // Another video offered later changes nothing.
    WaitForVideo();
    // The button is hidden by now, so the panel's method is called directly. With the reward
    // already doubled it must not pay a third time.
    panel->OnDoubleClick();
    WatchVideoToTheEnd();
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 7000);
}

TEST_F(DeathmatchResults, AVideoClosedEarlyLeavesTheRewardAndTheOffer) {
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(true);
    WaitForVideo();
    Frames(1);
    Tap(Child(root, "ResultPanel/Button_Double"));
    // Closing halfway means the video has not been watched to its end, which is what the doubling
    // depends on.
    Seconds(kVideoLength / 2);
    Network().PressClose();
    // The offer needs another video to be ready, so the test waits for one before it looks at the
    // button again.
    WaitForVideo();
    Frames(1);
    EXPECT_FALSE(panel->isDoubleReward);
    EXPECT_EQ(panel->reward, 3500);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 3500);
    EXPECT_TRUE(Shown(root, "ResultPanel/Button_Double"));
}

TEST_F(DeathmatchResults, WithoutAVideoThereIsNoDoubleButton) {
    // Must come before the panel opens. The two seconds that follow give a late video time to show
    // the button, which a check right after opening would miss.
    NoVideos();
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    Open(true);
    Seconds(2);
    EXPECT_FALSE(Shown(root, "ResultPanel/Button_Double"));
}

TEST_F(DeathmatchResults, LeavingThePanelForgetsTheDoubling) {
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    Open(true);
    // Set by hand to skip the video; disabling the panel is what has to clear it.
    panel->isDoubleReward = true;
    root->SetActive(false);
    EXPECT_FALSE(panel->isDoubleReward);
}

TEST_F(DeathmatchResults, NextTurnsToTheCardsAndEitherEndButtonReturnsToTheMenu) {
    for (const char* endButton : {"ResultPanel/Button_End", "CardsPanel/Button_End"}) {
        SCOPED_TRACE(endButton);
        // The pass before ended in the Start scene, so each pass begins again from the probe
        // scene. The two flags are cleared as well, because the tap of the previous pass left them
        // true and the checks below would pass without a tap.
        scenes->LoadSceneNow(kProbeScene);
        loadingOnces->isToNextLevel = false;
        loadingOnces->isShowAdsFromSettlement = false;
        Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
        MatchCounters(6, 2);
        Open(true);
        Frames(1);
        // The second end button lies on the cards page, which is hidden until Next has been
        // tapped.
        if (std::string(endButton).starts_with("CardsPanel")) {
            Tap(Child(root, "ResultPanel/Button_Next"));
            EXPECT_FALSE(Shown(root, "ResultPanel"));
            EXPECT_TRUE(Shown(root, "CardsPanel"));
            Frames(1);
        }
        // Leaving must save: the saved version has to rise by at least one between here and the
        // check after the tap.
        const int version = Archive().GetLocalSavedVersion();
        Tap(Child(root, endButton));
        EXPECT_GE(Archive().GetLocalSavedVersion(), version + 1);
        EXPECT_TRUE(loadingOnces->isToNextLevel);
        EXPECT_TRUE(loadingOnces->isShowAdsFromSettlement);
        // The tap sets the flags at once, but the scene change shows after a frame.
        Frames(1);
        EXPECT_EQ(scene().name(), "Start");
    }
}

TEST_F(DeathmatchResults, OpeningAgainStartsOnTheResultPageAndPaysAgain) {
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    const int moneyBefore = Archive().GetPlayerMoney();
    Open(true);
    Frames(1);
    Tap(Child(root, "ResultPanel/Button_Next"));
    // Turning the panel off and on is a new opening: it goes back from the cards to the result
    // page and may pay again, 3500 twice making 7000.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(Shown(root, "ResultPanel"));
    EXPECT_FALSE(Shown(root, "CardsPanel"));
    panel->SetGameEndValue(true);
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 7000) << "the deathmatch panel clears its paid flag";
}

TEST_F(DeathmatchResults, TheTeamScoreboardShowsBothSidesInKillOrder) {
    Archive().SetSelfHeadSpriteIndex(4);
    Deathmatch(true, TeamRoster(8), GameStatu::SUCCESS);
    MatchCounters(6, 2);
    Open(true);
    EXPECT_TRUE(Shown(root, "TeamObj"));
    EXPECT_FALSE(Shown(root, "SoloObj"));
    // 8 + 2 + 1 + 0 for the player's side and 3 + 2 + 1 + 0 for the enemies. The player's 8 comes
    // from the roster, not from the 6 in the counters.
    EXPECT_EQ(TextOf(root, "Team1Text"), "11");
    EXPECT_EQ(TextOf(root, "Team2Text"), "6");

    // Expected texts of one scoreboard row. Ranks start again at 1 for the enemy side, so
    // TeamRow_4 has rank 1 and TeamRow_7 rank 4; own marks the player's row, which also gets a
    // suffix after the name.
    struct Row {
        const char* row;
        const char* rank;
        const char* name;
        const char* kills;
        bool own;
    };
    const std::vector<Row> rows = {
        {"TeamRow_0", "1", "Me(YOU)", "8", true}, {"TeamRow_1", "2", "Andy", "2", false},
        {"TeamRow_3", "4", "Helen", "0", false},  {"TeamRow_4", "1", "Emma", "3", false},
        {"TeamRow_7", "4", "Liam7", "0", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        engine::GameObject* row = Child(root, r.row);
        EXPECT_TRUE(row->activeInHierarchy());
        EXPECT_EQ(TextOf(row, "Text_Rank"), r.rank);
        EXPECT_EQ(TextOf(row, "Text_Name"), r.name);
        EXPECT_EQ(TextOf(row, "Text_Kills"), r.kills);
        EXPECT_EQ(Child(row, "Image_Self")->activeSelf(), r.own);
    }
    auto head = [&](const char* row) {
        return Child(Child(root, row), "Image_Head")->GetComponent<engine::Image>()->sprite;
    };
    EXPECT_EQ(head("TeamRow_0"), "HeadSprite/HeadSprites/HeadSprite4") << "the player's own choice";
    EXPECT_EQ(head("TeamRow_7"), "HeadSprite/HeadSprites/HeadSprite7") << "a bot ending in 7";
}

TEST_F(DeathmatchResults, TheSoloScoreboardShowsTheTargetAndHidesUnusedRows) {
    localization_test::UseLanguage japanese("Japanese");
    // Four combatants fill rows 0 to 3, so rows 4 and 5 of the six must be hidden.
    Deathmatch(false, {{"Me", 15, 1}, {"Andy", 9, 6}, {"Paul", 3, 7}, {"Ava", 2, 5}}, GameStatu::SUCCESS);
    MatchCounters(15, 0);
    Open(true);
    EXPECT_TRUE(Shown(root, "SoloObj"));
    EXPECT_FALSE(Shown(root, "TeamObj"));
    EXPECT_EQ(TextOf(root, "SoloWinText"), "/15");
    EXPECT_EQ(TextOf(root, "SoloMaxText"), "15");
    // The suffix for the player's own row follows the language, here 君 where the English board has
    // YOU.
    EXPECT_EQ(TextOf(Child(root, "SoloRow_0"), "Text_Name"), "Me(君)");
    EXPECT_TRUE(Shown(root, "SoloRow_3"));
    EXPECT_FALSE(Shown(root, "SoloRow_4"));
    EXPECT_FALSE(Shown(root, "SoloRow_5"));
}

TEST_F(DeathmatchResults, OpeningHidesTheHudsRespawnPanel) {
    // The test passes the panel no reference to these objects, so their names and nesting must
    // stay as they are for it to find them.
    engine::GameObject* hud = scene().CreateGameObject("GameHUD");
    engine::GameObject* panels = scene().CreateGameObject("Panels", &hud->transform());
    engine::GameObject* respawn = scene().CreateGameObject("RevivalPlane", &panels->transform());
    Deathmatch(true, TeamRoster(8), GameStatu::FAILD);
    MatchCounters(0, 0);
    Open(false);
    EXPECT_FALSE(respawn->activeSelf());
}

}  // namespace
