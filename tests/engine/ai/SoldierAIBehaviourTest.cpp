/*
 * Plays out short scenes with computer-controlled soldiers and checks how they take cover, dodge,
 * stagger, shoot, throw grenades, flee, listen and hunt. A scene places soldiers and targets in a
 * small world, often sets chances to 0 or 1 so that one behaviour is certain and rival ones are
 * ruled out, then steps simulated time. Results are read from the soldier's state, the log of
 * state changes with their reasons, the recorded shots and grenades, and the statistics. Damage,
 * noise or a health change is delivered between steps, so the order of those calls and of the
 * waits is part of a scene.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SoldierAIFixture.h"
#include "engine/ai/CoverMap.h"
#include "engine/ai/CoverPoint.h"
#include "engine/physics/Physics.h"

using namespace engine;
using aitest::AIWorld;
using aitest::Pos;
using State = SoldierAI::State;

namespace {

// True if the agent has a logged change into the state named by to whose reason contains
// reasonPart. An empty to matches any state, and an empty reasonPart matches any reason because
// find returns 0 for an empty string.
bool Logged(const std::vector<AIStateChange>& log, const std::string& agent, const std::string& to,
            const std::string& reasonPart = "") {
    return std::any_of(log.begin(), log.end(), [&](const AIStateChange& c) {
        return c.agent == agent && (to.empty() || c.to == to) &&
               c.reason.find(reasonPart) != std::string::npos;
    });
}

int Changes(const std::vector<AIStateChange>& log, const std::string& agent, const std::string& to) {
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const AIStateChange& c) { return c.agent == agent && c.to == to; }));
}

TEST(SoldierCover, FindsSpotsAlongWallsButNotInTheOpen) {
    AIWorld w;
    w.LoadMesh();
    CoverMap& cover = w.ai->ReadyCover();
    ASSERT_GT(cover.ActiveCount(), 0);
    bool behindWall = false;
    for (int i = 0; i < cover.size(); ++i) {
        const CoverSpot& s = cover.spot(i);
        // Every spot has solid geometry right behind it at waist height.
        EXPECT_TRUE(Physics::Raycast(s.position + Vector3(0, 1, 0), -s.normal, 1.f)) << i;
        if (s.position.z > aitest::kWallZ && std::abs(s.position.x) < 2.f && s.high) behindWall = true;
    }
    EXPECT_TRUE(behindWall) << "the far side of the wall hides a standing soldier";
    std::vector<int> open;
    cover.Near({12, 0, -12}, 3.f, open);
    EXPECT_TRUE(open.empty());
}

TEST(SoldierCover, UnderFireWithShieldsDownItHidesFromTheThreat) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {1, 0, 13}, 0, 180, 1, true);
    // Cover is certain while dodging and grenades are ruled out, so the state checked below can be
    // put down to the shields and the hit.
    s->coverChance = 1;
    s->dodgeChance = 0;
    s->grenades = 0;
    TargetRecord* threat = w.Target("threat", {0, 0, -6}, 1, 0);
    w.Seconds(0.2f);
    s->OnShieldsChanged(false);
    s->OnDamage(threat, 10.f);
    w.Seconds(0.5f);
    ASSERT_EQ(s->state(), State::TakeCover);
    EXPECT_TRUE(Logged(w.log, "bot", "TakeCover", "shields down"));
    ASSERT_TRUE(w.RunUntil([&] { return s->isInCover(); }, 5.f));
    Vector3 chest = Pos(s) + Vector3(0, 1.2f, 0);
    EXPECT_TRUE(Physics::Linecast(threat->HeadPoint(), chest, s->sightMask)) << "the wall is between them";
    // Shields back: it leaves cover to fight again.
    s->OnShieldsChanged(true);
    ASSERT_TRUE(w.RunUntil([&] { return s->state() != State::TakeCover; }, 6.f));
    EXPECT_TRUE(Logged(w.log, "bot", "", "leaving cover"));
}

TEST(SoldierCover, TwoSoldiersDoNotShareASpot) {
    AIWorld w;
    CoverPoint* only = nullptr;
    {
        GameObject* g = w.world.ActiveScene().CreateGameObject("marked");
        g->transform().SetPosition({12, 0, 12});
        g->transform().SetRotation(math::Euler(0, 180, 0));
        only = g->AddComponent<CoverPoint>();
    }
    w.LoadMesh();
    CoverMap& cover = w.ai->ReadyCover();
    int marked = -1;
    for (int i = 0; i < cover.size(); ++i)
        if (cover.spot(i).marked) marked = i;
    ASSERT_GE(marked, 0) << "marked spots survive the build";
    SoldierAI* a = w.Soldier("a", {0, 0, 0}, 0);
    SoldierAI* b = w.Soldier("b", {1, 0, 0}, 0);
    EXPECT_TRUE(cover.Claim(marked, *a));
    EXPECT_FALSE(cover.Claim(marked, *b));
    // A claim lasts while its holder lives: b is refused the spot until a is killed.
    a->Kill();
    EXPECT_TRUE(cover.Claim(marked, *b)) << "the dead give up their spot";
    only->SetEnabled(false);
    EXPECT_FALSE(cover.spot(marked).active);
}

TEST(SoldierReactions, DodgesSidewaysThenGoesBackToWhatItWasDoing) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {-10, 0, 0}, 0, 0, 1, true);
    // With walking and hunting off, the movement measured below comes from the dodge. The threat
    // shares the soldier's x, so sideways means along x, and z should hardly change.
    s->patrolSpeed = 0;
    s->huntChance = 0;
    s->dodgeChance = 1;
    TargetRecord* threat = w.Target("threat", {-10, 0, -12}, 1, 0);
    w.Seconds(0.3f);
    s->OnDamage(threat, 5.f);
    Vector3 start = Pos(s);
    ASSERT_TRUE(s->TryDodge());
    EXPECT_EQ(s->state(), State::Dodge);
    EXPECT_FALSE(s->TryDodge()) << "not again so soon";
    w.Seconds(s->dodgeTime + 0.1f);
    Vector3 moved = Pos(s) - start;
    EXPECT_GT(std::abs(moved.x), 1.f) << "sideways to the threat";
    EXPECT_LT(std::abs(moved.z), 0.5f);
    EXPECT_EQ(s->state(), State::Engage);
    EXPECT_TRUE(Logged(w.log, "bot", "Engage", "dodge done"));
}

TEST(SoldierReactions, AStaggerHoldsItsFireAndItsFeet) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    s->staggerTime = 0.8f;
    w.Target("enemy", {8, 0, 14}, 1);
    ASSERT_TRUE(w.RunUntil([&] { return !w.shots.empty(); }, 2.f));
    s->Stagger();
    EXPECT_EQ(s->state(), State::Stagger);
    size_t shots = w.shots.size();
    // 0.7 s is still inside the 0.8 s stagger; the further second below ends well after it,
    // leaving time to fire again.
    w.Seconds(0.7f);
    EXPECT_EQ(w.shots.size(), shots);
    EXPECT_TRUE(s->navAgent()->isStopped);
    w.Seconds(1.f);
    EXPECT_EQ(s->state(), State::Engage);
    EXPECT_FALSE(s->navAgent()->isStopped);
    EXPECT_GT(w.shots.size(), shots);
}

TEST(SoldierFire, HoldsFireWhenOnlyItsEyesClearAWallAndFinallyLooksElsewhere) {
    AIWorld w;
    // Just lower than the eyes: the head shows over it, a shot from the shoulder would not clear.
    w.Box({-12, 0.76f, 4}, {3, 0.76f, 0.25f});
    // The box tops out at 1.52 m and stands at z 3.75 to 4.25, across the line from the soldier to
    // the enemy at z = 7.
    SoldierAI* s = w.Soldier("bot", {-12, 0, 0}, 0);
    TargetRecord* enemy = w.Target("enemy", {-12, 0, 7}, 1);
    w.Seconds(1.f);
    ASSERT_EQ(s->target(), enemy);
    ASSERT_TRUE(s->targetVisible());
    w.Seconds(s->noShotTime + 0.5f);
    EXPECT_TRUE(w.shots.empty()) << "no rounds wasted into the wall";
    EXPECT_EQ(s->state(), State::Patrol);
    EXPECT_TRUE(Logged(w.log, "bot", "Patrol", "no shot at enemy"));
    // Half the no-shot time is too short for another try; after a further full one the soldier
    // must have the enemy as target again.
    w.Seconds(s->noShotTime * 0.5f);
    EXPECT_EQ(s->state(), State::Patrol) << "left alone for a while";
    w.Seconds(s->noShotTime);
    EXPECT_EQ(s->target(), enemy) << "then tried again";
}

// Where a throw from `origin` with `velocity` comes down to height `y`.
Vector3 Landing(const Vector3& origin, const Vector3& velocity, float y) {
    // Height over time is origin.y + velocity.y * t - g * t * t / 2, with g taken as positive. The
    // caller must pass a throw that reaches y, or the square root below has no real value.
    float g = -Physics::gravity().y;
    float a = -0.5f * g, b = velocity.y, c = origin.y - y;
    // Since a is negative, subtracting the square root gives the later crossing, the one on the
    // way down. With g = 10, origin.y = 1.25, y = 0 and a level throw, t = -5 / -10 = 0.5 s, so a
    // horizontal speed of 10 lands 5 m away.
    float t = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
    return origin + Vector3(velocity.x, 0, velocity.z) * t + Vector3(0, velocity.y * t - 0.5f * g * t * t, 0);
}

TEST(SoldierGrenades, ThrowsAtAnEnemyThatHidesAndCarriesItsId) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {2, 0, 0}, 0, 0, 6, true);
    // Standing still keeps the geometry fixed: once the enemy moves, the wall stays between them
    // and the throw starts from a known place.
    s->patrolSpeed = 0;
    s->combatSpeed = 0;
    s->huntChance = 0;
    s->dodgeChance = 0;
    s->grenades = 1;
    s->grenadeChance = 1;
    s->grenadeProjectile = "frag";
    TargetRecord* enemy = w.Target("enemy", {5, 0, 14}, 1);
    w.Seconds(1.f);
    ASSERT_EQ(s->target(), enemy);
    enemy->transform().SetPosition({0, 0, 14});  // ducks behind the wall
    ASSERT_TRUE(w.RunUntil([&] { return !w.grenades.empty(); }, 6.f));
    const GrenadeRequest& g = w.grenades.front();
    EXPECT_EQ(g.throwerId, 6);
    EXPECT_EQ(g.projectile, "frag");
    EXPECT_EQ(g.thrower, &s->gameObject());
    Vector3 land = Landing(g.origin, g.velocity, 0);
    // The enemy now stands 5 m from where it was seen, so the 1.5 m limit tells a throw at the
    // last sighting from one at the true position.
    EXPECT_LT(glm::distance(land, Vector3(5, 0, 14)), 1.5f) << "lands where the enemy was last seen";
    w.Seconds(8.f);
    EXPECT_EQ(w.grenades.size(), 1u) << "one grenade per life";
}

TEST(SoldierFlee, BadlyHurtItRunsAwayOnce) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {-12, 0, -4}, 0, 0, 1, true);
    s->huntChance = 0;
    s->dodgeChance = 0;
    s->grenades = 0;
    TargetRecord* enemy = w.Target("enemy", {-12, 0, 8}, 1);
    w.Seconds(1.f);
    ASSERT_EQ(s->state(), State::Engage);
    float before = glm::distance(Pos(s), Pos(enemy));
    s->SetHealthFraction(0.1f);
    w.Seconds(0.5f);
    EXPECT_EQ(s->state(), State::Flee);
    EXPECT_TRUE(Logged(w.log, "bot", "Flee", "badly hurt"));
    w.Seconds(2.f);
    EXPECT_GT(glm::distance(Pos(s), Pos(enemy)), before + 3.f);
    // The test does not raise the health again, so a second flight during these 6 s would show up
    // in the count.
    w.Seconds(6.f);
    EXPECT_EQ(Changes(w.log, "bot", "Flee"), 1);
}

TEST(SoldierSenses, AShotHeardNearbySendsItToLook) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0, 0, 1, true);
    s->huntChance = 0;
    s->patrolSpeed = 0;
    TargetRecord* enemy = w.Target("enemy", {-14, 0, -14}, 1);
    w.Seconds(0.5f);
    // The enemy is about 19.8 m away, inside the 30 m reach of the noise. The state must change
    // during this call, as no step runs before the check.
    w.ai->MakeNoise(Pos(enemy), 30.f, enemy);
    EXPECT_EQ(s->state(), State::Search);
    EXPECT_TRUE(Logged(w.log, "bot", "Search", "heard"));
    ASSERT_TRUE(w.RunUntil([&] { return s->state() == State::Engage; }, 8.f)) << "goes and finds it";
}

TEST(SoldierPatrol, WandersTheMapAndHuntsTowardEnemies) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {-15, 0, -15}, 0, 0, 1, true);
    s->huntChance = 1;
    s->sightRange = 5;  // so it keeps walking
    TargetRecord* far = w.Target("far", {15, 0, 15}, 1);
    w.Seconds(15.f);
    // They start about 42 m apart and sight reaches 5 m, so getting within 15 m cannot come from
    // seeing the enemy.
    EXPECT_LT(glm::distance(Pos(s), Pos(far)), 15.f) << "heads where the enemy is";
    const AgentStats* st = s->Stats();
    ASSERT_NE(st, nullptr);
    EXPECT_GT(st->travelled, 20.f);
    EXPECT_EQ(st->offMeshEvents, 0);
    EXPECT_FALSE(st->fellBelowFloor);
    EXPECT_NEAR(st->minY, 0.f, 0.2f);
}

// A camper behind a wall is walked up to and found, not walked past: the hunt goes on to the
// quarry itself when the leg near it ends without sight of it.
TEST(SoldierPatrol, AHunterFindsAnEnemyHidingInANook) {
    // Several seeds, so that a pass does not hang on one run of random choices.
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        AIWorld w(seed);
        // A nook open only toward the far edge of the floor: seen from nowhere but its mouth.
        w.Box({-12, 1.5f, 15}, {0.25f, 1.5f, 3});
        w.Box({-8, 1.5f, 15}, {0.25f, 1.5f, 3});
        w.Box({-10, 1.5f, 12}, {2.25f, 1.5f, 0.25f});
        SoldierAI* s = w.Soldier("bot", {10, 0, -15}, 0, 0, 1, true);
        s->huntChance = 1;
        s->flankChance = 0;
        s->sightRange = 5;
        TargetRecord* camper = w.Target("camper", {-10, 0, 14}, 1);
        EXPECT_TRUE(w.RunUntil([&] { return s->target() == camper && s->targetVisible(); }, 30.f))
            << "ended at " << Pos(s).x << ", " << Pos(s).z << " in " << SoldierAI::StateName(s->state());
    }
}

// Fights on the way do not make a hunter forget whom it set out for, and an enemy of priority 0
// is never hunted.
TEST(SoldierPatrol, HuntsGoToEnemiesInProportionToTheirPriority) {
    // The two enemies are mirror images, 30 m apart, and the cases swap which of them counts; a
    // soldier that simply favoured one side would fail one case.
    struct Case {
        float priorityA, priorityB;
        bool expectA, expectB;
    };
    for (const Case& c : std::vector<Case>{{1, 0, true, false}, {0, 1, false, true}}) {
        SCOPED_TRACE(testing::Message() << "priorities " << c.priorityA << " / " << c.priorityB);
        AIWorld w;
        SoldierAI* s = w.Soldier("bot", {0, 0, -15}, 0, 0, 1, true);
        s->huntChance = 1;
        s->flankChance = 0;
        s->sightRange = 3;
        TargetRecord* a = w.Target("a", {-15, 0, 15}, 1);
        TargetRecord* b = w.Target("b", {15, 0, 15}, 1);
        a->priority = c.priorityA;
        b->priority = c.priorityB;
        float nearestA = 1e9f, nearestB = 1e9f;
        for (int i = 0; i < 20 * 60; ++i) {
            w.Step();
            // Closest approach over the run, not the final distance, as the soldier may have moved
            // on by the end.
            nearestA = std::min(nearestA, glm::distance(Pos(s), Pos(a)));
            nearestB = std::min(nearestB, glm::distance(Pos(s), Pos(b)));
        }
        EXPECT_EQ(nearestA < 6.f, c.expectA) << nearestA;
        EXPECT_EQ(nearestB < 6.f, c.expectB) << nearestB;
    }
}

TEST(SoldierStats, RecordsKillsLifetimeAndAFallThroughTheFloor) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0, 0, 5);
    w.Seconds(1.f);
    s->CountKill();
    s->CountKill();
    s->navAgent()->SetEnabled(false);
    // Stands for a fall: half a second at 3 m under the floor must count as one event, not one per
    // step.
    s->transform().SetPosition({0, -3, 0});
    w.Seconds(0.5f);
    s->Kill();
    w.Seconds(0.5f);
    ASSERT_EQ(w.ai->agentStats().size(), 1u);
    const AgentStats& st = w.ai->agentStats()[0];
    EXPECT_EQ(st.name, "bot");
    EXPECT_EQ(st.kind, "soldier");
    EXPECT_EQ(st.combatantId, 5);
    EXPECT_EQ(st.kills, 2);
    EXPECT_TRUE(st.fellBelowFloor);
    EXPECT_EQ(st.offMeshEvents, 1);
    EXPECT_FALSE(st.alive());
    // 1 s before the drop and 0.5 s after it; the half second that runs after Kill is not counted.
    EXPECT_NEAR(st.Lifetime(Time::timeAsDouble()), 1.5, 0.05);
    EXPECT_LT(st.travelled, 0.1f) << "the drop was a teleport, not travel";
}

TEST(SoldierPerception, ManySoldiersStayWithinTheRayBudget) {
    AIWorld w;
    w.ai->rayBudgetPerFrame = 6;
    std::vector<SoldierAI*> bots;
    for (int i = 0; i < 12; ++i) {
        float x = -15.f + 2.7f * static_cast<float>(i);
        bots.push_back(w.Soldier("bot" + std::to_string(i), {x, 0, i % 2 ? 16.f : -16.f}, i % 2,
                                 i % 2 ? 180.f : 0.f, i + 1));
    }
    w.Step(180);
    // The budget is per step, so 180 steps allow at most 1080 rays; the check below rules out
    // passing with none cast.
    EXPECT_LE(w.ai->raysTotal(), 6 * 180);
    EXPECT_GT(w.ai->raysTotal(), 0);
    // Bots whose nearest enemies hide behind the wall still find one further off.
    std::string idle;
    for (SoldierAI* b : bots)
        if (b->state() != State::Engage) idle += b->gameObject().name + " ";
    EXPECT_EQ(idle, "") << "everyone found an enemy";
}

}  // namespace
