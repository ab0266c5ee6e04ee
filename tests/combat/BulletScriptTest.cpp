/*
 * Fires single bullets at players, bots and walls in a small physics scene and checks where they
 * stop, whom they hurt and when they disappear. Shoot makes a bullet from the bot template and
 * overwrites its damage and level before the first step; Fly or a stepping loop then moves the
 * world on. Who counts as a friend follows from the shooter's id in an eight-player match, where 0
 * to 3 are one side and 4 to 7 the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/BulletScript.h"
#include "combat/DamageFixture.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "engine/ai/AIHooks.h"
#include "engine/ai/AISystem.h"
#include "engine/core/PrefabLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "profile/GameConfig.h"

using namespace engine;
using combattest::CombatWorld;

namespace {

// Bullets flying along +Z from z = -20 through a scene without a match.
class Bullets : public CombatWorld {
protected:
    // The player count decides which ids are friends: with 8, shooters 4, 5 and 6 are against the
    // player and on the side of the Soldier_Bad models, and shooter 1 is against those.
    Bullets() {
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        GameConfig::currentPlayerCount = 8;
        world.AddSystem(std::make_unique<PhysicsWorld>());
    }
    ~Bullets() override { Resources::ClearOverlays(); }

    // The box is centred on `at`: at y = 0 it spans -0.9 to 0.9, so a bullet at height 0 meets it;
    // a shot at 1.25 needs the player raised to y = 1.
    FPSPlayer* PlayerAt(const Vector3& at) {
        GameObject* p = Make("Player");
        p->SetLayer(GameLayers::Get().player);
        p->transform().SetPosition(at);
        p->AddComponent<BoxCollider>()->SetSize({0.7f, 1.8f, 0.7f});
        return p->AddComponent<FPSPlayer>();
    }
    BulletScript* Shoot(int shooterId, float damage, int level, const Vector3& from = {0, 0, -20},
                        GameObject* shooter = nullptr) {
        BulletScript* b =
            BulletScript::Fire("templates/bullets/BotBullet", shooterId, shooter, from, {0, 0, 1});
        b->damage = damage;
        b->level = level;
        return b;
    }
    // Bullets cover 25 m in 0.1 s, so this is about 50 m of flight, well past the 20 m to the
    // target.
    void Fly() { StepSeconds(0.2f); }
};

struct LevelCase {
    int level;
    float dealt;
};

class BulletLevel : public Bullets, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BulletLevel, ScalesTheDamageABulletDoesToThePlayer) {
    FPSPlayer* player = PlayerAt({0, 0, 0});
    Shoot(5, 50, GetParam().level);
    Fly();
    EXPECT_NEAR(100 - player->hitPoints, GetParam().dealt, 1e-3f);
}

// Both sides of each step are covered. A bullet of 50 does a fifth (10) up to level 2, a third
// (16.67) from 3 to 5, half (25) from 6 to 9 and all 50 from level 10.
INSTANTIATE_TEST_SUITE_P(Cases, BulletLevel,
                         ::testing::Values(LevelCase{0, 10}, LevelCase{2, 10}, LevelCase{3, 50.f / 3},
                                           LevelCase{5, 50.f / 3}, LevelCase{6, 25}, LevelCase{7, 25},
                                           LevelCase{9, 25}, LevelCase{10, 50}, LevelCase{12, 50}));

TEST_F(Bullets, ABotIsHitForTheFullDamageTimesItsHitBox) {
    GameObject* bot = Instantiate("templates/bots/Soldier_Bad_0", {0, 0, 0});
    HealthScript* h = bot->GetComponent<HealthScript>();
    // Aimed at head height: 20 x 3 = 60, which leaves 40 of 100. Against the player, level 2 would
    // have cut the 20 to 4.
    Shoot(1, 20, 2, {0, 1.69f, -20});
    Fly();
    EXPECT_FLOAT_EQ(h->health, 100 - 60) << "level does not scale bot damage; the head triples it";
}

TEST_F(Bullets, ABotsFriendStopsTheBulletUnhurt) {
    GameObject* bot = Instantiate("templates/bots/Soldier_Bad_0", {0, 0, 0});
    HealthScript* h = bot->GetComponent<HealthScript>();
    Ref<BulletScript> b = Shoot(6, 20, 2, {0, 1.25f, -20});
    // Stops at the step of the hit, while the bullet still exists and its resting place can be
    // read; the bound of 30 ends the loop if it never hits. The Ref turns false once the bullet is
    // destroyed.
    for (int i = 0; i < 30 && b && !b->hasHit(); ++i) Step();
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->transform().GetPosition().z, -0.13f, 1e-3f) << "the bullet still stopped at the body";
    Fly();
    EXPECT_FLOAT_EQ(h->health, 100);
}

// A friend's body stops a bullet, so sharing a side is not enough here: the shooter object handed
// to Fire is what lets it pass. The player 10 m on proves that it flew out, losing the full 30 at
// level 12.
TEST_F(Bullets, TheShootersOwnBodyNeverStopsItsBullet) {
    GameObject* shooter = Instantiate("templates/bots/Soldier_Bad_1", {0, 0, 0});
    FPSPlayer* player = PlayerAt({0, 1, 10});
    // Fired from inside the shooter's torso.
    Shoot(4, 30, 12, {0, 1.25f, 0}, shooter);
    Fly();
    EXPECT_FLOAT_EQ(shooter->GetComponent<HealthScript>()->health, 100);
    EXPECT_FLOAT_EQ(player->hitPoints, 70);
}

TEST_F(Bullets, AWallStopsTheBulletWhichIsGoneShortlyAfter) {
    GameObject* wall = Make("Wall");
    // Centred at -5 and 0.5 deep, the wall turns its near face to the bullet at -5 - 0.25 = -5.25.
    wall->transform().SetPosition({0, 0, -5});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    FPSPlayer* player = PlayerAt({0, 0, 0});
    Ref<BulletScript> b = Shoot(5, 50, 12);
    for (int i = 0; i < 30 && b && !b->hasHit(); ++i) Step();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->hasHit());
    EXPECT_NEAR(b->transform().GetPosition().z, -5.25f, 1e-3f) << "stopped on the wall's face";
    StepSeconds(b->timeToDestroyAfterHitting + 0.05f);
    EXPECT_FALSE(b);
    // Time enough to reach the player, had anything gone on through the wall.
    Fly();
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
}

TEST_F(Bullets, ABulletThatHitsNothingIsGoneAfterItsRange) {
    Ref<BulletScript> b = Shoot(5, 50, 12);
    // At 25 m after 0.1 s the bullet is still inside its range of 30; the next 0.1 s would take it
    // to 50, so it must be gone by then.
    b->range = 30;
    StepSeconds(0.1f);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->travelled(), 25, 0.01f);
    StepSeconds(0.1f);
    EXPECT_FALSE(b);
}

TEST_F(Bullets, ABotsShotBecomesABulletCreditedToItsShooter) {
    FPSPlayer* player = PlayerAt({0, 0, 0});
    ShotRequest shot;
    shot.shooterId = 5;
    shot.origin = {0, 0, -20};
    shot.direction = {0, 0, 1};
    ASSERT_TRUE(AISystem::Get().hooks.fire) << "the player's health installed the hooks";
    AISystem::Get().hooks.fire(shot);
    auto bullets = GameObject::FindObjectsOfType<BulletScript>();
    // Fatal, since the next line reads the first element.
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->bulletId, 5);
    Fly();
    // Level 5 does a third: 25 / 3 = 8.33, leaving 91.67.
    EXPECT_NEAR(player->hitPoints, 100 - 25.f / 3, 1e-3f) << "the default bullet: 25 at level 5";
}

TEST_F(Bullets, ATemplateWithoutABulletIsRefusedWithAMessage) {
    EXPECT_EQ(BulletScript::Fire("templates/pickups/HealthPickup", 3, nullptr, {0, 0, 0}, {0, 0, 1}),
              nullptr);
}

}  // namespace
