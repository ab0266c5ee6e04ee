/*
 * Hits bots, zombies and the player inside a running match and checks who may hurt whom and what
 * one death sets off. Each test first builds a deathmatch or a mission through MatchScene, which
 * steps the world until the combatants exist, and then sends damage through a body part's box, a
 * bullet or the player's own ApplyDamage. The results are read in three places: the victim's
 * health, the match controller's tallies and the recording HUD. Several tests hit the same victim
 * again after the killing blow, because a death must be counted once however many hits land on the
 * body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BulletScript.h"
#include "combat/CharacterDamage.h"
#include "combat/DamageMatchFixture.h"
#include "combat/LocationDamage.h"
#include "engine/ai/TargetRecord.h"
#include "engine/ai/ZombieAI.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/TaskManager.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"

using namespace engine;
using combattest::MatchScene;

namespace {

// Who hurts whom: attacker and victim combatant ids (0 is the player).
struct SideCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    bool team;
    // An id of -1 means damage without an attacker, as from a blast. In team mode the ids 0 to 3
    // form the player's side and 4 to 7 the other.
    int attacker;
    int victim;
    bool hurts;
};

class SideFilter : public MatchScene, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideFilter, FriendlyFireIsIgnoredInBothDirectionsOnlyBetweenTeamMates) {
    const SideCase& k = GetParam();
    GameController* c = Deathmatch(k.team);
    // The ids in the cases depend on these sizes: the highest used is 6 among the eight of a team
    // match and 5 among the six of a solo match.
    ASSERT_EQ(GameConfig::currentPlayerCount, k.team ? 8 : 6);
    // The player is damaged directly instead of through a HitBox. He starts at 100 hit points, so
    // any value below that means the hit was let through.
    if (k.victim == 0) {
        player->ApplyDamage(20, k.attacker, nullptr, false, KillType::ShotGun);
        EXPECT_EQ(player->hitPoints < 100, k.hurts);
        return;
    }
    GameObject* bot = Bot(*c, k.victim);
    ASSERT_NE(bot, nullptr);
    // Only a drop from this value is looked for, not its size, so the cases stay independent of
    // how much health a template gives its bot.
    const float before = Health(*bot)->health;
    Box(*bot, "Torso")->Damage(20, k.attacker, KillType::ShotGun);
    EXPECT_EQ(Health(*bot)->health < before, k.hurts);
}

// The solo rows include the pairs 1 and 2, and 4 and 5. Each pair would be team-mates in a team
// match, so these rows show that the split into halves has no effect when isTeamMode is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, SideFilter,
    ::testing::Values(
        SideCase{"PlayerShootsAlly", true, 0, 2, false}, SideCase{"PlayerShootsEnemy", true, 0, 5, true},
        SideCase{"AllyShootsAlly", true, 3, 1, false}, SideCase{"EnemyShootsAlly", true, 4, 1, true},
        SideCase{"EnemyShootsEnemy", true, 5, 6, false}, SideCase{"AllyShootsEnemy", true, 1, 6, true},
        SideCase{"AllyShootsPlayer", true, 3, 0, false}, SideCase{"EnemyShootsPlayer", true, 4, 0, true},
        SideCase{"BlastHurtsPlayer", true, -1, 0, true}, SideCase{"BlastHurtsAlly", true, -1, 2, true},
        SideCase{"BlastHurtsEnemy", true, -1, 6, true}, SideCase{"SoloBlastHurtsBot", false, -1, 3, true},
        SideCase{"SoloPlayerShootsBot", false, 0, 2, true}, SideCase{"SoloBotShootsBot", false, 1, 2, true},
        SideCase{"SoloBotShootsBotOfItsHalf", false, 4, 5, true},
        SideCase{"SoloBotShootsPlayer", false, 2, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

class DeathmatchDamage : public MatchScene {};

TEST_F(DeathmatchDamage, ABodyHitAgainOnTheKillingFrameReportsOneDeath) {
    GameController* c = Deathmatch(true);
    GameObject* bot = Bot(*c, 5);
    // With 50 left, the first hit of 60 already kills, and both later hits land on a body that is
    // dead.
    Health(*bot)->health = 50;
    Box(*bot, "Torso")->Damage(60, 0, KillType::ShotGun);
    // No frame has run since the killing blow. The hit goes to the head so that a second notice,
    // or one of the wrong kind, would show up in headShots.
    Box(*bot, "Head")->Damage(60, 0, KillType::ShotGun);
    Step();
    // One frame later the body is hit once more, which covers the case where the death has had an
    // update to take effect.
    Box(*bot, "Torso")->Damage(60, 0, KillType::ShotGun);
    EXPECT_EQ(c->all_players[5].deaths, 1);
    EXPECT_EQ(c->all_players[0].kills, 1);
    EXPECT_EQ(c->team1Kills, 1);
    EXPECT_EQ(hud->kills + hud->headShots, 1) << "one notice, for the killing blow";
    EXPECT_EQ(hud->headShots, 0) << "the killing blow was a body shot";
    EXPECT_FALSE(Health(*bot)->enabled());
}

TEST_F(DeathmatchDamage, ABotKilledByABotIsReportedWithItsKillerButNotAnnouncedOrDropped) {
    GameController* c = Deathmatch(true);
    GameObject* bot = Bot(*c, 6);
    // Bot 2 and bot 6 are on opposite sides, so the hit counts. The kill is credited to bot 2 in
    // the controller's list, while the HUD stays silent because the player had no part in it.
    Box(*bot, "Head")->Damage(100, 2, KillType::Sniper);
    EXPECT_EQ(c->all_players[6].deaths, 1);
    EXPECT_EQ(c->all_players[2].kills, 1);
    EXPECT_EQ(hud->kills + hud->headShots, 0);
    EXPECT_EQ(Health(*bot)->drop(), nullptr);
    EXPECT_FALSE(Health(*bot)->KillState);
}

TEST_F(DeathmatchDamage, ARespawnedBotIgnoresDamageForItsFirstThreeSeconds) {
    GameController* c = Deathmatch(true);
    Box(*Bot(*c, 4), "Torso")->Damage(500, 0, KillType::ShotGun);
    // Stops 0.05 s after the respawn delay, when the new body exists but its protection has hardly
    // begun to run down.
    StepSeconds(GameController::kBotRespawnDelay + 0.05f);
    // The body is looked up again after the respawn instead of reusing the pointer from before the
    // death.
    GameObject* fresh = Bot(*c, 4);
    ASSERT_NE(fresh, nullptr);
    HealthScript* health = Health(*fresh);
    ASSERT_TRUE(health->isGodMode);
    const float full = health->health;
    Box(*fresh, "Torso")->Damage(20, 0, KillType::ShotGun);
    EXPECT_EQ(health->health, full);
    // Added to the 0.05 s already gone, a full protection period ends just past the moment when
    // the bot becomes vulnerable.
    StepSeconds(HealthScript::kSpawnProtection);
    EXPECT_FALSE(health->isGodMode);
    Box(*fresh, "Torso")->Damage(20, 0, KillType::ShotGun);
    EXPECT_FLOAT_EQ(health->health, full - 20);
}

TEST_F(DeathmatchDamage, ThePlayersDeathIsReportedOnceAndTheRevivalBringsHimBackProtected) {
    GameController* c = Deathmatch(true);
    player->ApplyDamage(150, 6, nullptr, false, KillType::M4Super);
    // A second lethal hit by another bot: the first killer keeps the credit, and bot 7 and the
    // death count gain nothing.
    player->ApplyDamage(150, 7, nullptr, false, KillType::M4Super);
    EXPECT_EQ(c->all_players[0].deaths, 1);
    EXPECT_EQ(c->all_players[6].kills, 1);
    EXPECT_EQ(c->all_players[7].kills, 0);
    EXPECT_EQ(c->team2Kills, 1);
    ASSERT_EQ(hud->revivalPanels, 1);
    EXPECT_EQ(hud->lastKillerId, 6);
    EXPECT_TRUE(player->deathLook);
    EXPECT_EQ(player->deathLookObj.Get(), Bot(*c, 6));
    // The death is not final while the revival panel waits for its answer.
    EXPECT_FALSE(player->activeDie);

    // Answers the panel as the player would. Passing true revives him, and health and camera are
    // restored within the call, before any frame runs.
    hud->answer(true);
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    EXPECT_FALSE(player->deathLook);
    StepSeconds(GameController::kLookDelay + 0.05f);
    EXPECT_TRUE(player->isGodMode);
    // SpawnPoints puts point i at x = 30 * (i + 1), so the first four of the eight team points lie
    // at 30, 60, 90 and 120. These are whole numbers that a float holds exactly, which is why
    // plain equality works.
    const float x = playerObject->transform().GetPosition().x;
    EXPECT_TRUE(x == 30 || x == 60 || x == 90 || x == 120) << "a side-1 spawn point, got x = " << x;
    StepSeconds(GameController::kGodModeSeconds);
    EXPECT_FALSE(player->isGodMode);
}

TEST_F(DeathmatchDamage, ABlastWithoutAttackerKillsThePlayerWithoutCountingAKill) {
    GameController* c = Deathmatch(false);
    // With -1 there is no combatant to credit or to look at, yet the revival panel still has to
    // open.
    player->ApplyDamage(150, -1, nullptr, false, KillType::Grenda);
    EXPECT_EQ(c->all_players[0].deaths, 0) << "a death without killer is not counted";
    EXPECT_EQ(hud->revivalPanels, 1);
    EXPECT_EQ(player->deathLookObj.Get(), nullptr) << "the camera keeps its direction";
}

TEST_F(DeathmatchDamage, ABulletFromABotThatHurtsThePlayerPointsTheDamageArrowAtTheShooter) {
    GameController* c = Deathmatch(true);
    std::vector<Transform*> shooters;
    auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    // Only calls with isAdd set are kept, since the same event also carries a false value. The
    // lambda refers to the local vector, so the listener has to be removed before the test
    // returns.
    bus.AddEventListener(EventStringEnum::OnDamageEffect, this, "arrow", [&](Transform* shooter, bool isAdd) {
        if (isAdd) shooters.push_back(shooter);
    });
    // The controller has put the player on a spawn point; the bullet comes from 5 m behind him.
    const Vector3 from = playerObject->transform().GetPosition() + Vector3(0, 0.5f, -5);
    // The bullet flies along +Z towards the player and gets three frames to cover the 5 m before
    // the result is read.
    auto fire = [&](int shooterId) {
        BulletScript::Fire("templates/bullets/BotBullet", shooterId, Bot(*c, shooterId), from, {0, 0, 1});
        Step(3);
    };
    fire(3);
    EXPECT_FLOAT_EQ(player->hitPoints, 100) << "a team-mate's bullet does nothing";
    EXPECT_TRUE(shooters.empty());
    fire(4);
    // A third of 25 is about 8.33, which leaves about 91.67. The division is inexact in floating
    // point, hence the tolerance.
    EXPECT_NEAR(player->hitPoints, 100 - 25.f / 3, 1e-3f);
    ASSERT_EQ(shooters.size(), 1u);
    EXPECT_EQ(shooters[0], &Bot(*c, 4)->transform());
    bus.RemoveEventListener<Transform*, bool>(EventStringEnum::OnDamageEffect, this, "arrow");
}

TEST_F(DeathmatchDamage, TheSoundSwitchSilencesThePlayersVoiceAndTheBotsCalls) {
    ArchiveData::GetInstance().SetSoundIsOn(true);
    auto* audio = Make("AudioManager")->AddComponent<AudioManager>();
    // Both pain clips get the same tone, so the level heard is the same whichever of them is
    // chosen.
    player->painLittle = player->painBig = combattest::Tone(0.01f);
    Step();
    player->ApplyDamage(5, -1, nullptr, false, KillType::ShotGun);
    EXPECT_NEAR(Heard(), 0.01f, 1e-5f);

    // The stored setting, the manager's flag and the change event are all applied before the next
    // frame. The tone lasts 8 s, so the silence that follows cannot come from the clip running
    // out.
    ArchiveData::GetInstance().SetSoundIsOn(false);
    audio->SetIsSoundVolumeOn(false);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnVolumeChanged);
    Step();
    EXPECT_NEAR(Heard(), 0, 1e-6f) << "the pain sound already playing falls silent";
    StepSeconds(1);
    player->ApplyDamage(5, -1, nullptr, false, KillType::ShotGun);
    GameObject* bot = Make("Bot");
    auto* h = bot->AddComponent<HealthScript>();
    // A level different from the 0.01 of the pain tone, so a failing value would tell which voice
    // came through.
    h->headShot = h->killShot = combattest::Tone(0.02f);
    // The listener is placed at the bot so that distance cannot be the reason for hearing nothing.
    ears->transform().SetPosition(bot->transform().GetPosition());
    h->Damage(500, 0, KillType::ShotGun, false);
    EXPECT_NEAR(Heard(), 0, 1e-6f);
}

class MissionDamage : public MatchScene {};

TEST_F(MissionDamage, ASoldierIsVulnerableAtOnceAndItsDeathCountsOnce) {
    GameControllerNormalMode* c = Mission(false);
    ASSERT_EQ(c->enemyGenerated, 2);
    auto soldiers = GameObject::FindObjectsOfType<HealthScript>();
    ASSERT_EQ(soldiers.size(), 2u);
    GameObject& bot = soldiers[0]->gameObject();
    // Unlike a deathmatch bot, a mission soldier has no spawn protection, so the first hit below
    // kills at once.
    EXPECT_FALSE(soldiers[0]->isGodMode);
    Box(bot, "Torso")->Damage(500, 0, KillType::ShotGun);
    Box(bot, "Torso")->Damage(500, 0, KillType::ShotGun);
    EXPECT_EQ(c->enemyDeathCounter, 1);
}

TEST_F(MissionDamage, AZombieLeavingTheRegistryCountsOneDeathAndOneKill) {
    GameControllerNormalMode* c = Mission(true);
    auto zombies = GameObject::FindObjectsOfType<CharacterDamage>();
    ASSERT_EQ(zombies.size(), 2u);
    for (CharacterDamage* z : zombies)
        if (!z->gameObject().GetComponent<ZombieAI>()) z->gameObject().AddComponent<ZombieAI>();
    // The task counter has to exist before the shots, because it is read afterwards as one of
    // three separate tallies of the same death.
    auto* tasks = world.PersistentScene().CreateGameObject("Tasks")->AddComponent<TaskManager>();
    GameObject& zombie = zombies[0]->gameObject();
    auto* head = zombie.transform().Find("Head")->gameObject().GetComponent<LocationDamage>();
    head->ApplyDamage(1000, {0, 0, 1}, {0, 1, 0}, &playerObject->transform(), true, false);
    // The same lethal head shot on a dead zombie must leave the controller, the manager, the task
    // and the HUD at one each.
    head->ApplyDamage(1000, {0, 0, 1}, {0, 1, 0}, &playerObject->transform(), true, false);
    EXPECT_EQ(c->enemyDeathCounter, 1);
    EXPECT_EQ(GameManager::Instance->killEnemyNum, 1);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::KillCount), 1);
    EXPECT_EQ(hud->headShots, 1);
    EXPECT_TRUE(zombies[0]->ai()->isDead());
}

TEST_F(MissionDamage, TheLastZombieAlwaysDiesInSlowMotionWhenThePlayerKillsIt) {
    GameControllerNormalMode* c = Mission(true);
    auto zombies = GameObject::FindObjectsOfType<CharacterDamage>();
    ASSERT_FALSE(zombies.empty());
    CharacterDamage* last = zombies[0];
    // A chance of 0 rules out slow motion by luck, so the value of 1 seen later can only have been
    // set by the match.
    last->sloMoDeathChance = 0;
    // Level 0 has 4 enemies, so the counter becomes 3 and one death is left. The controller
    // notices this during the next frame, which is why a step comes before the check.
    c->enemyDeathCounter = c->enemiesCount - 1;
    Step();
    EXPECT_EQ(last->sloMoDeathChance, 1);
    last->ApplyDamage(10000, {0, 0, 1}, {0, 1, 0}, &playerObject->transform(), true, false, nullptr, 0);
    EXPECT_TRUE(player->bulletTimeActive);
}

TEST_F(MissionDamage, WithoutALoadedVideoTheMissionDeathIsFinalAtOnce) {
    GameControllerNormalMode* c = Mission(false);
    // No ad service has been created in this scene, so no video can be offered and the death
    // becomes final within this call.
    player->ApplyDamage(500, -1, nullptr, false, KillType::ShotGun);
    EXPECT_TRUE(player->activeDie);
    EXPECT_EQ(hud->normalRevivalPanels, 0);
    // The mission's state follows the death with a delay, so time has to pass before FAILD can be
    // read.
    StepSeconds(0.5f);
    EXPECT_EQ(c->curStatu, GameStatu::FAILD);
}

TEST_F(MissionDamage, WithALoadedVideoTheRevivalPanelOpensAndARevivedPlayerKeepsHisPlace) {
    GameControllerNormalMode* c = Mission(false);
    auto* ads = Make("Ads")->AddComponent<AdServiceManager>();
    ads->_rewardedVideoLoaded = true;
    // A place away from the spawn point, so that a revival which moved the player would be seen in
    // the position check below.
    playerObject->transform().SetPosition({3, 0, 4});
    player->ApplyDamage(500, -1, nullptr, false, KillType::ShotGun);
    EXPECT_FALSE(player->activeDie);
    ASSERT_EQ(hud->normalRevivalPanels, 1);
    hud->answer(true);
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    StepSeconds(0.5f);
    EXPECT_EQ(c->curStatu, GameStatu::INGAME);
    EXPECT_EQ(playerObject->transform().GetPosition(), Vector3(3, 0, 4));

    // A second death in the same mission opens the panel again. This time it is refused, which
    // makes the death final.
    player->ApplyDamage(500, -1, nullptr, false, KillType::ShotGun);
    ASSERT_EQ(hud->normalRevivalPanels, 2);
    hud->answer(false);
    EXPECT_TRUE(player->activeDie);
}

}  // namespace
