#include <gtest/gtest.h>

#include <climits>

#include "ResultsFixture.h"
#include "match/UIFinish.h"

using namespace resultstest;

namespace {

class ResultsOverflow : public ResultsWorld {};

// A restored profile may hold totals at the int's end (the record reader accepts them); the next
// win must leave sane numbers there, not wrapped negative ones.
TEST_F(ResultsOverflow, AWinOnTotalsAtTheIntsEndStopsThere) {
    ArchiveData& a = ArchiveData::GetInstance();
    a.SetKillNum(INT_MAX);
    a.SetHeadshotNum(INT_MAX - 1);
    a.SetMapLevel(ArchiveData::kTeamMode, INT_MAX);
    a.SetTeamWins(INT_MAX);
    a.SetPlayerMoney(INT_MAX - 100);
    a.SetLocalSavedVersion(INT_MAX);
    Deathmatch(true,
               {{"Me", 8, 1},
                {"Andy", 2, 3},
                {"Paul", 1, 2},
                {"Helen", 0, 4},
                {"Emma", 3, 2},
                {"Noah", 2, 1},
                {"Mia", 1, 1},
                {"Liam7", 0, 2}},
               GameStatu::SUCCESS);
    MatchCounters(6, 2);
    engine::GameObject* root = engine::PrefabLoader::Instantiate("UIInterface/hud/UIFinish");
    root->SetActive(true);
    root->GetComponent<UIFinish>()->SetGameEndValue(true);

    EXPECT_EQ(a.GetKillNum(), INT_MAX);
    EXPECT_EQ(a.GetHeadshotNum(), INT_MAX);
    EXPECT_EQ(a.GetMapLevel(ArchiveData::kTeamMode), INT_MAX);
    EXPECT_EQ(a.GetTeamWins(), INT_MAX);
    EXPECT_EQ(a.GetPlayerMoney(), INT_MAX);
    EXPECT_EQ(a.GetLocalSavedVersion(), INT_MAX);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::GameWinCount), 1);
}

}  // namespace
