/*
 * Runs the end sequences of the deathmatch and the mission controller against the actual result
 * templates, instead of opening a panel by hand. Both tests put the template in rt_Finish, call
 * OnFinish and let time pass until finishSequenceDone, then read the money, the stored progress
 * and the texts. The counters have to be set before the sequence opens the panel, because opening
 * it pays.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MatchFixture.h"
#include "ResultsFixture.h"
#include "match/GameControllerNormalMode.h"
#include "match/UIFinish.h"
#include "match/UIFinishNormal.h"

using namespace resultstest;

namespace {

// The controllers' own end sequences open the templates given as their rt_Finish.
class EndSequence : public ResultsWorld {};

TEST_F(EndSequence, TheDeathmatchControllerOpensAndPaysTheResults) {
    RecordsController* gc = Deathmatch(true,
                                       {{"Me", 6, 0},
                                        {"Andy", 2, 3},
                                        {"Paul", 1, 2},
                                        {"Helen", 0, 4},
                                        {"Emma", 3, 2},
                                        {"Noah", 2, 1},
                                        {"Mia", 1, 1},
                                        {"Liam", 0, 2}},
                                       GameStatu::SUCCESS);
    MatchCounters(6, 2);
    engine::GameObject* root = Instantiate("UIInterface/hud/UIFinish");
    gc->rt_Finish = root;
    const int moneyBefore = Archive().GetPlayerMoney();
    gc->OnFinish(true);
    // Half a second past the first wait, which is still inside the second one.
    Seconds(GameController::kFinishFirstWait + 0.5);
    EXPECT_FALSE(root->activeSelf()) << "hidden through the win picture";
    Until([&] { return gc->finishSequenceDone(); }, GameController::kFinishSecondWait + 1);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 3500);
    EXPECT_TRUE(Shown(root, "ResultPanel/Button_Next"));
    // The count-up begins after its delay and takes 50 steps of 70 to reach 3500, hence the extra
    // second.
    Seconds(UIFinishBase::kCountUpDelay + 1);
    EXPECT_EQ(TextOf(root, "Text_Reward"), "x3500");
}

TEST_F(EndSequence, TheMissionControllerPaysTheLevelJustPlayedThenAdvances) {
    GameConst& rules = GameConst::GetInstance();
    rules.currentMapName = "NormalMap2";
    rules.currentNormalMapLevel = 4;
    // The stored level equals the level being played, so this counts as its first time.
    Archive().SetMapLevel("NormalMap2", 4);
    MatchCounters(3, 1);
    engine::GameObject* root = Instantiate("UIInterface/hud/UIFinishNormal");

    engine::GameObject* points = scene().CreateGameObject("Points");
    engine::GameObject* enemyPoint = scene().CreateGameObject("Enemy", &points->transform());
    engine::GameObject* playerPoint = scene().CreateGameObject("Start", &points->transform());
    engine::GameObject* holder = scene().CreateGameObject("Mission");
    // Inactive while it is being filled in, so that the controller does not start before its
    // bodies, spawn points and panel are set.
    holder->SetActive(false);
    auto* mission = holder->AddComponent<GameControllerNormalMode>();
    mission->SetBodies(
        std::make_unique<matchtest::RecordingBodies>(std::make_shared<matchtest::RecordingBodies::Log>()));
    mission->enemiesObjects = {"templates/bots/Soldier_Bad_0"};
    mission->enemiesSpwanPosition = {&enemyPoint->transform()};
    mission->playerSpawnPosition = {&playerPoint->transform()};
    mission->rt_Finish = root;
    holder->SetActive(true);
    Frames(2);
    // Nothing is played here, so the result is set by hand before the sequence starts.
    mission->curStatu = GameStatu::SUCCESS;
    const int moneyBefore = Archive().GetPlayerMoney();
    mission->OnFinish(true);
    Until([&] { return mission->finishSequenceDone(); }, 6);

    EXPECT_TRUE(root->activeSelf());
    // 150 for 3 kills, 100 for the head shot and 700 for level 4: 950.
    EXPECT_EQ(Archive().GetPlayerMoney(), moneyBefore + 3 * 50 + 100 + 700)
        << "level 4 played for the first time";
    EXPECT_EQ(Archive().GetPlayerTickets(), 2);
    EXPECT_EQ(TextOf(root, "Text_WinAddCash"), "+700");
    // The order matters: had the level gone to 5 first, the panel would have paid for a level that
    // was not played.
    EXPECT_EQ(rules.currentNormalMapLevel, 5) << "the controller advanced after the results";
    EXPECT_EQ(Archive().GetMapLevel("NormalMap2"), 5);
}

}  // namespace
