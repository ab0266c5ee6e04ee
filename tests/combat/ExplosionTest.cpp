/*
 * Checks how much blasts hurt, whom they reach and when. The fixture's helpers build barrels, bots
 * and players at chosen distances; a test sets an explosive off, steps the world past its delay
 * and compares the health lost with a number worked out by hand. Barrel blasts follow 200 x (1 -
 * distance / 7) times the hit box multiplier, while a bot's grenade does the same damage anywhere
 * within its radius. Tests that loop over cases replace the scene for each one, so that leftovers
 * of the previous case take no part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DamageFixture.h"
#include "combat/BotExplosion.h"
#include "combat/BotGrenade.h"
#include "combat/CombatHooks.h"
#include "combat/ExplosiveObject.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/GrenadeObject.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "engine/ai/AIHooks.h"
#include "engine/ai/AISystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"

using namespace engine;
using combattest::CombatWorld;

namespace {

// Adds a physics world to the combat fixture, since the helpers build their targets out of
// colliders.
class ExplosionTest : public CombatWorld {
protected:
    ExplosionTest() { world.AddSystem(std::make_unique<PhysicsWorld>()); }

    ExplosiveObject* Barrel(const Vector3& at, float hitPoints = 100) {
        GameObject* go = Make("Barrel");
        go->transform().SetPosition(at);
        go->AddComponent<SphereCollider>();
        auto* e = go->AddComponent<ExplosiveObject>();
        // Current and starting points are set alike, so the explosive starts undamaged.
        e->hitPoints = hitPoints;
        e->initialHitPoints = hitPoints;
        return e;
    }

    // A bot with one hit box of the given multiplier, standing at `at`.
    HealthScript* Bot(const Vector3& at, float multiplier) {
        GameObject* root = Make("7");
        root->transform().SetPosition(at);
        auto* health = root->AddComponent<HealthScript>();
        // Has to be off for the loss to show. With 1000 points the bot outlives the largest loss
        // here, 300, so the difference in health is the full damage.
        health->isGodMode = false;
        health->health = 1000;
        GameObject* box = Make("Torso", root);
        box->SetLayer(GameLayers::Get().characters);
        box->AddComponent<BoxCollider>();
        box->AddComponent<HitBox>()->damageMultiplyer = multiplier;
        return health;
    }

    FPSPlayer* Player(const Vector3& at) {
        GameObject* body = Make("Player");
        body->tag = GameLayers::kPlayerTag;
        body->SetLayer(GameLayers::Get().player);
        body->transform().SetPosition(at);
        body->AddComponent<BoxCollider>();
        auto* p = body->AddComponent<FPSPlayer>();
        // Enough to live through a barrel blast at 2 m, which takes about 142.9.
        p->hitPoints = 200;
        return p;
    }

    // One point more than is left, so a fresh barrel of 100 takes 101.
    void SetOff(ExplosiveObject* e) { e->ApplyDamage(e->hitPoints + 1); }
};

// expectedLoss is counted after the multiplier: at 1.75 m the blast is 200 x (1 - 1.75 / 7) = 150,
// of which a 0.75 box passes on 112.5.
struct FalloffCase {
    float distance;
    float multiplier;
    float expectedLoss;
};

TEST_F(ExplosionTest, BarrelBlastFallsOffLinearlyAndIgnoresLessThanOne) {
    const std::vector<FalloffCase> cases = {
        {3.5f, 1.f, 100.f}, {3.5f, 3.f, 300.f}, {1.75f, 0.75f, 0.75f * 150.f},
        {6.99f, 1.f, 0.f},  // 0.29 is below 1 and ignored
        {7.f, 1.f, 0.f},    {8.f, 1.f, 0.f},
    };
    for (const auto& c : cases) {
        world.ReplaceActiveScene("blast");
        ExplosiveObject* barrel = Barrel({0, 0, 0});
        HealthScript* bot = Bot({c.distance, 0, 0}, c.multiplier);
        Step();
        SetOff(barrel);
        // The delay lies between the two waits: nothing has landed after 0.1 s, the whole loss has
        // after 0.3 s.
        StepSeconds(0.1f);
        EXPECT_FLOAT_EQ(bot->health, 1000) << "the blast waits damageDelay";
        StepSeconds(0.2f);
        EXPECT_NEAR(1000 - bot->health, c.expectedLoss, 0.01f) << "distance " << c.distance;
    }
}

TEST_F(ExplosionTest, OwnGrenadeHurtsThePlayerWithNoAttacker) {
    FPSPlayer* player = Player({2, 0, 0});
    ExplosiveObject* grenade = Barrel({0, 0, 0});
    Step();
    SetOff(grenade);
    StepSeconds(0.3f);
    // 2 m of 7 leave 5/7 of 200, about 142.9, so the player ends near 57.1.
    EXPECT_NEAR(player->hitPoints, 200 - 200 * (1 - 2.f / 7.f), 0.01f);
}

TEST_F(ExplosionTest, BarrelsChainAtThreeMetresButNotAtFive) {
    struct ChainCase {
        float gap;
        bool chains;
    };
    // At 3 m the second barrel loses 200 x 4 / 7 = 114.3 of its 100 points and goes off; at 5 m it
    // loses 57.1 and keeps 42.9.
    for (const ChainCase c : {ChainCase{3, true}, ChainCase{5, false}}) {
        world.ReplaceActiveScene("chain");
        ExplosiveObject* first = Barrel({0, 0, 0});
        ExplosiveObject* second = Barrel({c.gap, 0, 0});
        Step();
        SetOff(first);
        StepSeconds(0.25f);
        EXPECT_EQ(second->detonated, c.chains) << "gap " << c.gap;
        // Holds for both gaps because hit points may go below zero: the chained barrel is left at
        // about -14.3.
        EXPECT_NEAR(second->hitPoints, 100 - 200 * (1 - c.gap / 7.f), 0.01f);
    }
}

TEST_F(ExplosionTest, ChainedBarrelBlowsUpAnotherDamageDelayLater) {
    ExplosiveObject* first = Barrel({0, 0, 0});
    ExplosiveObject* second = Barrel({3, 0, 0});
    // Stands 6 m from the first barrel and 3 m from the second, so the blasts cost it different
    // amounts, 28.6 and 114.3, and can be told apart.
    HealthScript* bot = Bot({6, 0, 0}, 1);
    Step();
    SetOff(first);
    StepSeconds(0.25f);
    // Read when the first blast has landed and the second barrel is still waiting out its own
    // delay.
    const float afterFirst = bot->health;
    EXPECT_NEAR(1000 - afterFirst, 200 * (1 - 6.f / 7.f), 0.01f);
    StepSeconds(0.25f);
    EXPECT_NEAR(afterFirst - bot->health, 200 * (1 - 3.f / 7.f), 0.01f);
    (void)second;
}

TEST_F(ExplosionTest, DetonatedExplosiveIgnoresFurtherDamageAndSceneBarrelIsRemoved) {
    ExplosiveObject* barrel = Barrel({0, 0, 0});
    HealthScript* bot = Bot({3.5f, 0, 0}, 1);
    // Held as a Ref because the object is destroyed during the wait, and a raw pointer could not
    // tell that it is gone.
    Ref<GameObject> barrelObj = &barrel->gameObject();
    Step();
    SetOff(barrel);
    SetOff(barrel);
    StepSeconds(0.5f);
    EXPECT_NEAR(1000 - bot->health, 100, 0.01f) << "one blast only";
    EXPECT_EQ(barrelObj.Get(), nullptr);
}

TEST_F(ExplosionTest, GrenadeFuseSetByTheThrowDecidesTheBlast) {
    // A fully charged throw: fuse 2 x (1 - 1) + 0.2.
    for (const float fuse : {0.2f, 2.2f}) {
        world.ReplaceActiveScene("fuse");
        ExplosiveObject* explosive = Barrel({0, 0, 0});
        auto* grenade = explosive->gameObject().AddComponent<GrenadeObject>();
        grenade->SetFuseTime(fuse);
        Step();
        // Looks about 0.05 s either side of the fuse: at 0.15 s and 0.25 s for the short one, at
        // 2.15 s and 2.25 s for the long one.
        StepSeconds(fuse - 0.05f);
        EXPECT_FALSE(explosive->detonated) << "fuse " << fuse;
        StepSeconds(0.1f);
        EXPECT_TRUE(explosive->detonated) << "fuse " << fuse;
    }
}

// A bot's grenade: flat damage to everything in sight within its radius, credited to the
// thrower; every hit box of a bot in reach takes it unless the blast hits bots once.
TEST_F(ExplosionTest, BotGrenadeBlastIsFlatAndNeedsASightLine) {
    // player picks the target: an FPSPlayer when true, a bot with two hit boxes when false.
    // distance runs along x from the blast, and a wall stands halfway.
    struct Case {
        const char* what;
        bool player;
        float distance;
        bool wall;
        bool singleHitbox;
        float expectedLoss;
    };
    const std::vector<Case> cases = {
        {"player close by", true, 1, false, false, 40},
        {"player at the edge", true, 4.9f, false, false, 40},
        {"player out of reach", true, 6, false, false, 0},
        {"player behind a wall", true, 3, true, false, 0},
        {"bot: body and head boxes both count", false, 3, false, false, 40 * 1 + 40 * 3},
        {"bot hit once by the single-hit-box blast", false, 3, false, true, 40 * 1},
        {"bot behind a wall", false, 3, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.ReplaceActiveScene("bot grenade");
        // Exactly one of the two is non-null, and the checks at the end branch on player.
        FPSPlayer* player = c.player ? Player({c.distance, 0.5f, 0}) : nullptr;
        HealthScript* bot = c.player ? nullptr : Bot({c.distance, 0.5f, 0}, 1);
        if (bot) {
            // This box triples what reaches it, so at 40 a hit the bot loses 40 + 120 = 160. The
            // single-hit-box case expects 40, the body's share and not the head's.
            GameObject* head = Make("Head", &bot->gameObject());
            head->SetLayer(GameLayers::Get().characters);
            head->transform().SetLocalPosition({0, 0.4f, 0});
            head->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            head->AddComponent<HitBox>()->damageMultiplyer = 3;
        }
        if (c.wall) {
            GameObject* wall = Make("Wall");
            // Reaches from y -0.5 to 2.5 and so covers the straight line at y 0.5 between blast
            // and target.
            wall->transform().SetPosition({c.distance * 0.5f, 1, 0});
            wall->AddComponent<BoxCollider>()->SetSize({0.2f, 3, 3});
        }
        GameObject* blastObj = Make("Blast");
        blastObj->transform().SetPosition({0, 0.5f, 0});
        auto* blast = blastObj->AddComponent<BotExplosion>();
        blast->damage = 40;
        blast->explosionRadius = 5;
        blast->targetId = 7;
        blast->shouldDoSingleHitboxDamage = c.singleHitbox;
        Step(2);
        // Guards the cases that expect no loss, which would also pass if the blast had not gone
        // off.
        ASSERT_TRUE(blast->exploded());
        if (player) {
            EXPECT_FLOAT_EQ(200 - player->hitPoints, c.expectedLoss);
        } else {
            EXPECT_FLOAT_EQ(1000 - bot->health, c.expectedLoss);
        }
    }
}

TEST_F(ExplosionTest, ThrownBotGrenadeBurstsAfterItsFuseAndIsGoneAfterward) {
    Resources::ClearOverlays();
    Resources::AddDefaultOverlays();
    GameObject* ground = Make("Ground");
    // With its centre at -0.1 and a thickness of 0.2, the ground has its top at height 0.
    ground->AddComponent<BoxCollider>()->SetSize({40, 0.2f, 40});
    ground->transform().SetPosition({0, -0.1f, 0});
    FPSPlayer* player = Player({2, 0.5f, 0});
    Step();
    GrenadeRequest request;
    request.throwerId = 7;
    request.origin = {0, 1, 0};
    // Has no sideways part, so the grenade stays near x 0, about 2 m from the player.
    request.velocity = {0, 1, 0};
    // The way a bot's throw arrives: through the AI's grenade hook the combat rules install.
    ASSERT_NE(CombatHooks::Ensure(), nullptr);
    ASSERT_TRUE(AISystem::Get().hooks.grenade);
    AISystem::Get().hooks.grenade(request);
    Step();
    std::vector<BotGrenade*> thrown = GameObject::FindObjectsOfType<BotGrenade>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0]->targetId, 7);
    // Copied out now, because the grenade is gone after its fuse and the pointer must not be read
    // then.
    const float fuse = thrown[0]->fuseTime;
    // Stops 0.2 s short of the fuse; the next wait ends 0.2 s past it.
    StepSeconds(fuse - 0.2f);
    EXPECT_FLOAT_EQ(player->hitPoints, 200) << "not before the fuse";
    StepSeconds(0.4f);
    EXPECT_LT(player->hitPoints, 200);
    EXPECT_TRUE(GameObject::FindObjectsOfType<BotGrenade>().empty());
    std::vector<BotExplosion*> blasts = GameObject::FindObjectsOfType<BotExplosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->targetId, 7) << "the blast is the thrower's";
    // The blast object outlives its damage and goes away once explosionTime is over.
    StepSeconds(blasts[0]->explosionTime + 0.1f);
    EXPECT_TRUE(GameObject::FindObjectsOfType<BotExplosion>().empty());
    Resources::ClearOverlays();
}

}  // namespace
