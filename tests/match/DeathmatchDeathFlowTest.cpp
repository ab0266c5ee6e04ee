#include <gtest/gtest.h>

#include <string>

#include "combat/DamageMatchFixture.h"
#include "engine/ai/TargetRecord.h"
#include "frontend/screens/LoadingOnces.h"

using namespace engine;
using combattest::MatchScene;

namespace {

// The player's death in a deathmatch, with the HUD that offers the respawn and without one (the
// headless match command has none): without it nobody answers the revival, so the player stays
// down, and the match still runs to its result, whose end sequence skips what is absent.
struct DeathFlow {
    const char* name;
    bool hud;
    bool revive;
};

class DeathmatchDeathFlow : public MatchScene, public ::testing::WithParamInterface<DeathFlow> {};

TEST_P(DeathmatchDeathFlow, ThePlayerStaysDownUnlessRevivedAndTheMatchStillEnds) {
    const DeathFlow& k = GetParam();
    if (!k.hud) hud->gameObject().SetActive(false);
    playerObject->AddComponent<TargetRecord>()->teamId = 1;
    GameController* c = Deathmatch(true);
    c->timeLeft = 4;
    player->ApplyDamage(500, 5, nullptr, false, KillType::ShotGun);
    EXPECT_EQ(c->all_players[0].deaths, 1);
    EXPECT_EQ(c->all_players[5].kills, 1);
    EXPECT_EQ(hud->revivalPanels, k.hud ? 1 : 0);
    EXPECT_FALSE(playerObject->GetComponent<TargetRecord>()->isRegistered()) << "bots stop hunting him";
    if (k.revive) {
        ASSERT_TRUE(hud->answer);
        hud->answer(true);
        StepSeconds(0.2f);
        EXPECT_EQ(player->hitPoints, 100);
        EXPECT_TRUE(playerObject->GetComponent<TargetRecord>()->isRegistered());
        EXPECT_TRUE(player->isGodMode);
    } else {
        StepSeconds(1);
        EXPECT_LT(player->hitPoints, 1) << "nobody answered the revival";
        EXPECT_FALSE(player->activeDie) << "a deathmatch death is never final";
        EXPECT_FALSE(playerObject->GetComponent<TargetRecord>()->isRegistered());
    }

    const int finishedBefore = LoadingOnces::Instance->playTimes;
    StepSeconds(4 + GameController::kFinishFirstWait + GameController::kFinishSecondWait + 0.2f);
    EXPECT_NE(c->curStatu, GameStatu::INGAME);
    EXPECT_TRUE(c->finishSequenceDone());
    EXPECT_FALSE(playerObject->activeSelf()) << "the end sequence puts the player away, dead or alive";
    EXPECT_EQ(LoadingOnces::Instance->playTimes, finishedBefore + 1);
    EXPECT_EQ(c->all_players[0].deaths, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathmatchDeathFlow,
                         ::testing::Values(DeathFlow{"WithoutHud", false, false},
                                           DeathFlow{"HudNotAnswered", true, false},
                                           DeathFlow{"HudRespawn", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
