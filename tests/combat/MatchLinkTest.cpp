/*
 * Checks what MatchLink tells combat code about the running match, with no match, a deathmatch, a
 * mission or kill counters in the scene. Each test builds the objects it needs, asks MatchLink,
 * and often destroys one of them to see the answers change. The team flag lives in the GameConst
 * singleton, so Make writes it again for each controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/MatchLink.h"
#include "engine/core/World.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "profile/GameConst.h"

namespace {

using matchtest::RecordingBodies;

class MatchLinkSides : public matchtest::MatchWorld {
protected:
    template <class Controller>
    Controller* Make(bool team = true) {
        // Set before the controller is made, so that anything read from the flag during creation
        // already sees this value.
        GameConst::GetInstance().isTeamMode = team;
        return MakeController<Controller>();
    }
};

TEST_F(MatchLinkSides, WithoutAMatchCombatPlaysFreely) {
    EXPECT_FALSE(MatchLink::IsDeathmatch());
    EXPECT_FALSE(MatchLink::IsMission());
    EXPECT_TRUE(MatchLink::InPlay());
    EXPECT_FALSE(MatchLink::RespawnPlayer());
    EXPECT_EQ(MatchLink::RemainingEnemies(), -1);
    EXPECT_EQ(MatchLink::EnemyHealthAdd(), 0);
    EXPECT_EQ(MatchLink::CombatantBody(0), nullptr);
    EXPECT_EQ(MatchLink::CombatantName(0), "");
    // These three calls have nothing to report to; the test passes if they simply return.
    MatchLink::CountKill();
    MatchLink::ReportDeathmatchDeath(1, 0, 0);
    MatchLink::ReportMissionDeath();
}

TEST_F(MatchLinkSides, TheDeathmatchAnswersFromItsCreationUntilItIsMarkedForDestruction) {
    auto* c = Make<GameController>(true);
    ASSERT_TRUE(MatchLink::IsDeathmatch());
    EXPECT_TRUE(MatchLink::IsTeamMatch());
    EXPECT_FALSE(MatchLink::InPlay()) << "not started yet";
    Frames(1);
    EXPECT_TRUE(MatchLink::InPlay());
    EXPECT_EQ(MatchLink::CombatantBody(0), playerObject) << "the player is id 0";
    EXPECT_EQ(MatchLink::CombatantName(0), c->all_players[0].name);
    EXPECT_EQ(MatchLink::CombatantBody(-1), nullptr);
    EXPECT_EQ(MatchLink::CombatantName(99), "");

    engine::Destroy(&c->gameObject());
    EXPECT_FALSE(MatchLink::IsDeathmatch()) << "gone in the frame it is destroyed";
    EXPECT_TRUE(MatchLink::InPlay());
    Frames(1);
    EXPECT_FALSE(MatchLink::IsDeathmatch());
}

TEST_F(MatchLinkSides, ALaterControllerTakesOverAndTheEarlierOnesEndLeavesIt) {
    auto* first = Make<GameController>(true);
    Make<GameController>(false);
    EXPECT_FALSE(MatchLink::IsTeamMatch()) << "the solo match created last";
    // The end of the first controller must not clear the link, which by now belongs to the second.
    engine::Destroy(&first->gameObject());
    Frames(1);
    ASSERT_TRUE(MatchLink::IsDeathmatch());
    EXPECT_FALSE(MatchLink::IsTeamMatch());
}

TEST_F(MatchLinkSides, WithBothKindsTheDeathmatchAnswersFirst) {
    auto* mission = Make<GameControllerNormalMode>();
    mission->enemyHealthAdd = 7;
    EXPECT_EQ(MatchLink::RemainingEnemies(), mission->GetRemainEnemy());
    EXPECT_FLOAT_EQ(MatchLink::EnemyHealthAdd(), 7);
    // Both controllers now offer a health bonus, 7 from the mission and 3 from the deathmatch;
    // reading 3 shows whose is used, while IsMission stays true.
    auto* deathmatch = Make<GameController>(true);
    deathmatch->enemyHealthAdd = 3;
    EXPECT_TRUE(MatchLink::IsMission());
    EXPECT_FLOAT_EQ(MatchLink::EnemyHealthAdd(), 3);
}

TEST_F(MatchLinkSides, KillsGoToTheMatchCountersWhileTheyLast) {
    auto* counters = scene().CreateGameObject("GameManager")->AddComponent<GameManager>();
    MatchLink::CountKill();
    MatchLink::CountKill();
    EXPECT_EQ(counters->killEnemyNum, 2);
    // No frame runs after this, so the counters can still be read, yet the third kill must not
    // reach them.
    engine::Destroy(&counters->gameObject());
    MatchLink::CountKill();
    EXPECT_EQ(counters->killEnemyNum, 2);
}

}  // namespace
