/*
 * Checks who counts as friend and who as enemy in solo and team matches. Deathmatch builds the
 * match, with true for teams and false for solo, and Bot fetches a combatant by id. The first two
 * tests read the team numbers on the bots' TargetRecords; the parameterised one hits a bot and
 * looks at whom its SoldierAI then targets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/DamageMatchFixture.h"
#include "engine/ai/SoldierAI.h"
#include "engine/ai/TargetRecord.h"
#include "profile/GameConfig.h"

using namespace engine;
using combattest::MatchScene;

namespace {

class MatchSides : public MatchScene {
protected:
    static TargetRecord* Record(GameObject& body) { return body.GetComponent<TargetRecord>(); }
};

// Everybody for himself: no two combatants of a solo match share a team, so no bot spares
// another or the player, whichever half of the ids they have.
TEST_F(MatchSides, InASoloMatchEveryBotHasATeamOfItsOwn) {
    GameController* c = Deathmatch(false);
    ASSERT_EQ(c->all_players.size(), 6u);
    // The set starts with the player's team, taken as 1 when he has no record, so a bot that
    // shares his team fails the insertion below.
    std::set<int> teams = {Record(*playerObject) ? Record(*playerObject)->teamId : 1};
    for (int id = 1; id < 6; ++id) {
        GameObject* bot = Bot(*c, id);
        ASSERT_NE(bot, nullptr);
        ASSERT_NE(Record(*bot), nullptr);
        EXPECT_EQ(Record(*bot)->combatantId, id);
        EXPECT_TRUE(teams.insert(Record(*bot)->teamId).second) << "bot " << id << " shares a team";
        // The range includes -1, which is no bot's id, and the bot's own id; neither may count as
        // friendly.
        for (int other = -1; other < 6; ++other)
            EXPECT_FALSE(Health(*bot)->isFriendly(other)) << "bot " << id << " spares " << other;
    }
}

TEST_F(MatchSides, InATeamMatchTheAlliesShareThePlayersTeamAndTheEnemiesTheOther) {
    GameController* c = Deathmatch(true);
    for (int id = 1; id < 8; ++id) {
        GameObject* bot = Bot(*c, id);
        ASSERT_NE(bot, nullptr);
        // Ids 1 to 3 are the player's allies on team 1, and ids 4 to 7 are on team 0.
        EXPECT_EQ(Record(*bot)->teamId, id < 4 ? 1 : 0) << "bot " << id;
        EXPECT_EQ(Record(*bot)->combatantId, id);
    }
}

// A bot hit by someone turns on him unless he is a team-mate.
struct Awareness {
    const char* name;
    bool team;
    int attacker;
    int victim;
    bool engages;
};

class HitAwareness : public MatchSides, public ::testing::WithParamInterface<Awareness> {};

TEST_P(HitAwareness, ABotTurnsOnAnAttackerOfAnotherTeam) {
    const Awareness& k = GetParam();
    GameController* c = Deathmatch(k.team);
    GameObject* victim = Bot(*c, k.victim);
    GameObject* attacker = Bot(*c, k.attacker);
    ASSERT_NE(victim, nullptr);
    ASSERT_NE(attacker, nullptr);
    auto* ai = victim->GetComponent<SoldierAI>();
    ASSERT_NE(ai, nullptr);
    // A huge health value keeps the victim alive through the hit, so the test sees its reaction
    // and not its death.
    Health(*victim)->health = 1e6f;
    Box(*victim, "Torso")->Damage(5, k.attacker, KillType::ShotGun);
    // For a team-mate the target only has to be something other than the attacker; it may be null
    // or another combatant.
    EXPECT_EQ(ai->target() == Record(*attacker), k.engages) << SoldierAI::StateName(ai->state());
}

// The solo cases cover both halves of the six ids, because a rule that split them into sides would
// make 1 and 2, or 4 and 5, spare each other.
INSTANTIATE_TEST_SUITE_P(Cases, HitAwareness,
                         ::testing::Values(Awareness{"SoloSameHalf", false, 1, 2, true},
                                           Awareness{"SoloOtherHalf", false, 5, 1, true},
                                           Awareness{"SoloSecondHalf", false, 4, 5, true},
                                           Awareness{"TeamEnemy", true, 5, 2, true},
                                           Awareness{"TeamMate", true, 6, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
