/*
 * Checks how a zombie takes damage, dies and strikes back, using the game's templates without a
 * match controller. A shot goes to the LocationDamage of one body part, which scales it and passes
 * it to the zombie's CharacterDamage; that one lowers the health and, at zero, sets off the death
 * with its callbacks, sound, notices and any blast. Damage in the other direction goes through the
 * hooks of the AISystem, which some tests replace to record blasts and one calls directly to
 * deliver a blow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CharacterDamage.h"
#include "combat/DamageFixture.h"
#include "combat/FPSPlayer.h"
#include "combat/LocationDamage.h"
#include "combat/ZombieExplosion.h"
#include "engine/ai/AISystem.h"
#include "engine/ai/TargetRecord.h"
#include "engine/ai/ZombieAI.h"
#include "engine/core/PrefabLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "frontend/services/ServicesTestSupport.h"
#include "frontend/services/TaskManager.h"

using namespace engine;
using combattest::CombatWorld;
using combattest::RecordingHud;
using combattest::Tone;

namespace {

// Level of the tone used as the head-shot clip. Every other sound of the zombie is taken away, so
// hearing this level means that this clip is playing.
constexpr float kHeadShot = 0.05f;

// Zombies of the game's templates (with their AI) in a scene without a match, a player at the
// origin and the listener at the zombie.
class ZombieDamage : public CombatWorld {
protected:
    // The overlays are shared by the whole process, so they are reset before the defaults are
    // added and cleared again in the destructor. The player's TargetRecord is what the zombies' AI
    // takes as its target.
    ZombieDamage() {
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        world.AddSystem(std::make_unique<PhysicsWorld>());
        playerObject = Make("Player");
        player = playerObject->AddComponent<FPSPlayer>();
        playerObject->AddComponent<TargetRecord>()->teamId = 1;
    }
    ~ZombieDamage() override { Resources::ClearOverlays(); }

    // Places a zombie ready for a test: an AI is added only if the template has none, and its own
    // cries are removed so that the head-shot tone is heard alone. The listener moves to the head
    // height of the newest zombie, so distance does not weaken the sound.
    CharacterDamage* Zombie(const char* model = "templates/zombies/Zombie_0", const Vector3& at = {0, 0, 8}) {
        GameObject* z = Instantiate(model, at);
        if (!z->GetComponent<ZombieAI>()) z->AddComponent<ZombieAI>();
        auto* d = z->GetComponent<CharacterDamage>();
        d->hurtSound = d->dieSound = nullptr;
        Location(*d, "Head")->headShot = Tone(kHeadShot);
        ears->transform().SetPosition(at + Vector3(0, 1.7f, 0));
        return d;
    }
    // The name has to be a child of the template that carries a LocationDamage, as the result of
    // Find is used without a check.
    static LocationDamage* Location(CharacterDamage& z, const char* name) {
        return z.transform().Find(name)->gameObject().GetComponent<LocationDamage>();
    }
    // A hit by the player: his transform and the true flag mark it as his. Tests that need another
    // source call ApplyDamage themselves with a null attacker and false.
    void Shot(CharacterDamage& z, const char* where, float damage, bool explosion = false) {
        Location(z, where)->ApplyDamage(damage, {0, 0, 1}, {0, 1, 0}, &playerObject->transform(), true,
                                        explosion);
    }

    GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;
};

TEST_F(ZombieDamage, ThePlayersDamageIsMultipliedByTheLocationOthersIsNot) {
    CharacterDamage* z = Zombie();
    // The arm scales the player's 100 by 0.75, taking the health from 500 to 425. The unscaled hit
    // by someone else leaves 325, although it strikes the head, and the player's head shot,
    // tripled to 300, leaves 25.
    Shot(*z, "ArmL", 100);
    EXPECT_FLOAT_EQ(z->hitPoints, 500 - 75);
    Location(*z, "Head")->ApplyDamage(100, {0, 0, 1}, {0, 1, 0}, nullptr, false, true);
    EXPECT_FLOAT_EQ(z->hitPoints, 500 - 75 - 100);
    Shot(*z, "Head", 100);
    EXPECT_FLOAT_EQ(z->hitPoints, 500 - 75 - 100 - 300);
}

TEST_F(ZombieDamage, HealthStopsAtZeroAndADeadZombieIgnoresFurtherDamage) {
    CharacterDamage* z = Zombie();
    int deaths = 0;
    z->onDie.push_back([&] { ++deaths; });
    // The torso does not scale damage, so 800 against 500 would leave -300 if health were not held
    // at zero.
    Shot(*z, "Torso", 800);
    EXPECT_EQ(z->hitPoints, 0);
    EXPECT_EQ(z->GetNowHpPercent(), 0);
    Shot(*z, "Torso", 800);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(z->ai()->isDead());
}

TEST_F(ZombieDamage, TheSpawnBonusRaisesTheFullHealthTooSoThePercentStartsAtOneHundred) {
    CharacterDamage* z = Zombie();
    z->UpdateAddHP(50);
    EXPECT_FLOAT_EQ(z->hitPoints, 550);
    EXPECT_FLOAT_EQ(z->GetNowHpPercent(), 100);
    // The bonus makes the full health 550, so losing 55 leaves 495, which is 90 percent of 550.
    // Measured against the old 500 it would be 99.
    Shot(*z, "Torso", 55);
    EXPECT_FLOAT_EQ(z->GetNowHpPercent(), 90);
}

TEST_F(ZombieDamage, AHeadShotKillAnnouncesOnceButABlastThroughTheHeadDoesNot) {
    auto* hud = Make("HUD")->AddComponent<RecordingHud>();
    CharacterDamage* z = Zombie();
    // Tripled, this shot takes 300 of the 500, so the zombie survives with 200 and the next one
    // kills it.
    Shot(*z, "Head", 100);
    EXPECT_EQ(hud->headShots, 0) << "not a kill yet";
    Shot(*z, "Head", 100);
    EXPECT_EQ(hud->headShots, 1);
    EXPECT_NEAR(Heard(), kHeadShot, 1e-5f);
    EXPECT_TRUE(Location(*z, "Head")->headShotState);

    CharacterDamage* other = Zombie("templates/zombies/Zombie_1", {5, 0, 8});
    // The explosion flag is set, so a lethal hit on the head counts as a blast and the notice
    // count stays at one.
    Shot(*other, "Head", 1000, true);
    EXPECT_TRUE(other->isDead());
    EXPECT_EQ(hud->headShots, 1);
}

TEST_F(ZombieDamage, OnlyThePlayersHitsMarkTheZombieHurtWhileItLives) {
    CharacterDamage* z = Zombie();
    Location(*z, "Torso")->ApplyDamage(10, {0, 0, 1}, {0, 1, 0}, nullptr, false, true);
    EXPECT_FALSE(z->isGetHurt);
    Shot(*z, "Torso", 10);
    EXPECT_TRUE(z->isGetHurt);
    // The mark wears off by itself, and it is gone after this wait.
    StepSeconds(1.6f);
    EXPECT_FALSE(z->isGetHurt);
}

TEST_F(ZombieDamage, BeingHurtByThePlayerSetsTheZombieOnHim) {
    CharacterDamage* z = Zombie();
    Step();
    Shot(*z, "Torso", 10);
    EXPECT_EQ(z->ai()->target(), playerObject->GetComponent<TargetRecord>());
}

TEST_F(ZombieDamage, ACertainSlowMotionDeathSlowsTheGameOnlyForThePlayersKill) {
    CharacterDamage* z = Zombie();
    // A chance of 1 removes the randomness, so the killer alone decides. The first zombie dies by
    // another hand without slow motion; a second one is needed for the player's kill.
    z->sloMoDeathChance = 1;
    Location(*z, "Torso")->ApplyDamage(1000, {0, 0, 1}, {0, 1, 0}, nullptr, false, true);
    EXPECT_FALSE(player->bulletTimeActive);
    CharacterDamage* other = Zombie("templates/zombies/Zombie_1", {5, 0, 8});
    other->sloMoDeathChance = 1;
    Shot(*other, "Torso", 1000);
    EXPECT_TRUE(player->bulletTimeActive);
}

TEST_F(ZombieDamage, EveryDeathCountsForTheDailyTasks) {
    // Created before the TaskManager so that counting starts from an empty store, where the count
    // is also checked under its key.
    services_test::FreshProfile profile;
    auto* tasks = world.PersistentScene().CreateGameObject("Tasks")->AddComponent<TaskManager>();
    CharacterDamage* z = Zombie();
    Shot(*z, "Torso", 1000);
    Shot(*z, "Torso", 1000);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::KillCount), 1);
    EXPECT_EQ(profile.Store().GetInt("killCount"), 1);
}

TEST_F(ZombieDamage, AnExplodingZombieDetonatesOneAndAThirdSecondsIntoItsDeath) {
    std::vector<double> blasts;
    AISystem::Get().hooks.blast = [&](const BlastRequest&) { blasts.push_back(Time::timeAsDouble()); };
    CharacterDamage* z = Zombie("templates/zombies/Zombie_Exploding");
    z->ai()->needBlast = true;
    Shot(*z, "Torso", 1000);
    const double died = Time::timeAsDouble();
    // The two waits enclose the delay: nothing may have happened after 1.2 s, and one blast must
    // have come by 1.4 s. The time itself may be off by one and a half frames, since events fall
    // on frame boundaries.
    StepSeconds(1.2f);
    EXPECT_TRUE(blasts.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(blasts[0] - died, CharacterDamage::kBlastDelay, 1.5 / 60);
    StepSeconds(2);
    EXPECT_EQ(blasts.size(), 1u);
}

TEST_F(ZombieDamage, AnExplodingZombieThatBlowsUpOnThePlayerGoesWithItsBlast) {
    // Here nobody shoots the zombie. It stands 1.5 m from the player and is alerted to him, so its
    // own blast has to bring its health to zero, and the death callback must run once even though
    // blast and death come together.
    CharacterDamage* z = Zombie("templates/zombies/Zombie_Exploding", {0, 0, 1.5f});
    ASSERT_TRUE(AISystem::Get().hooks.blast) << "the zombie's own blast answers the hook";
    auto* blast = z->gameObject().GetComponent<ZombieExplosion>();
    ASSERT_NE(blast, nullptr);
    int deaths = 0;
    z->onDie.push_back([&] { ++deaths; });
    z->ai()->needBlast = true;
    z->ai()->Alert(*playerObject->GetComponent<TargetRecord>(), "test");
    StepSeconds(1);
    EXPECT_TRUE(blast->detonated);
    EXPECT_EQ(z->hitPoints, 0);
    EXPECT_TRUE(z->ai()->isDead());
    StepSeconds(2);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ZombieDamage, AZombiesBlowLandsOnThePlayerAsMelee) {
    CharacterDamage* z = Zombie();
    MeleeStrike strike;
    strike.attacker = z->ai();
    strike.target = playerObject->GetComponent<TargetRecord>();
    strike.damage = 15;
    // The blow is handed straight to the hook, without waiting for the AI to reach the player and
    // swing. Its 15 points leave 85 of his 100.
    AISystem::Get().hooks.melee(strike);
    EXPECT_FLOAT_EQ(player->hitPoints, 85);
}

TEST_F(ZombieDamage, APlainZombieDoesNotBlowUp) {
    int blasts = 0;
    AISystem::Get().hooks.blast = [&](const BlastRequest&) { ++blasts; };
    CharacterDamage* z = Zombie();
    Shot(*z, "Torso", 1000);
    // Longer than the delay of an exploding zombie, so a late blast would still be caught.
    StepSeconds(2);
    EXPECT_EQ(blasts, 0);
}

TEST_F(ZombieDamage, ObjectsNamedByTheTemplateGoAwayAtDeath) {
    CharacterDamage* z = Zombie("templates/zombies/Zombie_Exploding");
    GameObject* gas = &z->transform().Find("Gas")->gameObject();
    z->hideOnDie.push_back(gas);
    Shot(*z, "Torso", 1000);
    EXPECT_FALSE(gas->activeSelf());
}

}  // namespace
