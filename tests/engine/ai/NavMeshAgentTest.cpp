/*
 * Walks agents across the shared test level in a stepped World and checks where they go, how they
 * stop and what the NavigationSystem records about them. A typical test spawns an agent, sets its
 * public fields, calls SetDestination and then steps frames, because motion shows up in the
 * transform as the world steps. Results are read from two sides that must agree: the agent's own
 * state, and the system's crowd counts, agent records and off-mesh events. Tests that need a fresh
 * world per case, a late mesh or a small crowd build their own instead of using the fixture's `w`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "NavAgentFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"

using namespace engine;
using navtest::NavAgentTest;
using navtest::NavWorld;

namespace {

// Leaves y out, so a surface height slightly off the nominal ground doesn't count as distance from
// the goal.
float Horizontal(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

// Moves its object itself from the agent's wishes, as a character controller would.
class ControllerMover : public Component {
public:
    // Not owned, and read without a null check in Update, so it has to be set before the first
    // step after adding the component.
    NavMeshAgent* agent = nullptr;
    void Update() override {
        // One frame's share of the wish: 3.5 m/s over 1/60 s moves the object about 0.058 m.
        Vector3 p = transform().GetPosition() + agent->desiredVelocity() * Time::deltaTime();
        // Height comes from the agent's simulated position and replaces any vertical part of the
        // velocity, which keeps the object on the ground the agent follows.
        p.y = agent->nextPosition().y;
        transform().SetPosition(p);
    }
};

}  // namespace

// Start and goal lie on opposite sides of the wall at z = 0, so the route has to bend through the
// gap.
TEST_F(NavAgentTest, WalksAroundTheWallThroughTheGapAndStaysOnTheMesh) {
    NavMeshAgent* a = w.Spawn("bot", {0, 0, -5});
    const Vector3 goal(0, 0, 5);
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // Asked of the mesh directly, this length is an independent yardstick for the remaining
    // distance now and the travelled distance at the end.
    float planned = w.mesh().FindPath({0, 0, -5}, goal).Length();
    EXPECT_NEAR(a->remainingDistance(), planned, 0.2f);
    bool crossedInGap = true;
    Vector3 last = NavWorld::Position(*a);
    bool arrived = w.RunUntil([&] { return NavWorld::Arrived(*a); }, 20,
                              [&] {
                                  Vector3 p = NavWorld::Position(*a);
                                  EXPECT_TRUE(w.mesh().IsOnMesh(p, 0.1f)) << p.x << " " << p.y << " " << p.z;
                                  // A sign change of z between two frames marks a crossing, as
                                  // from -0.02 to 0.03. The result is and-ed in, so one crossing
                                  // outside the gap fails the test even if a later one is fine.
                                  if ((p.z < 0) != (last.z < 0))
                                      crossedInGap &= p.x > navtest::kGapMinX && p.x < navtest::kGapMaxX;
                                  last = p;
                              });
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(crossedInGap);
    EXPECT_LT(Horizontal(NavWorld::Position(*a), goal), 0.15f);
    EXPECT_EQ(w.nav->offMeshEvents(), 0);
    // It walked the path, give or take the corners it cut.
    EXPECT_NEAR(a->travelledDistance(), planned, planned * 0.05f);
    // One agent with one unbroken stay on the mesh gives one record.
    ASSERT_EQ(w.nav->agentRecords().size(), 1u);
    EXPECT_EQ(w.nav->agentRecords()[0].name, "bot");
    EXPECT_FLOAT_EQ(w.nav->agentRecords()[0].travelled, a->travelledDistance());
}

TEST_F(NavAgentTest, ClimbsTheRampOntoThePlatform) {
    NavMeshAgent* a = w.Spawn("bot", {0, 0, -12});
    ASSERT_TRUE(a->SetDestination({-12, navtest::kPlatformTop, -12}));
    float highest = 0;
    ASSERT_TRUE(w.RunUntil([&] { return NavWorld::Arrived(*a); }, 20,
                           [&] {
                               Vector3 p = NavWorld::Position(*a);
                               EXPECT_TRUE(w.mesh().IsOnMesh(p, 0.1f));
                               highest = std::max(highest, p.y);
                           }));
    EXPECT_NEAR(NavWorld::Position(*a).y, navtest::kPlatformTop, 0.2f);
    // The final height alone would miss an agent thrown above the platform on the way, so the peak
    // over the frames is bounded too.
    EXPECT_LT(highest, navtest::kPlatformTop + 0.2f);
}

TEST_F(NavAgentTest, UnreachableDestinationIsRefusedAndTheOldPathKept) {
    NavMeshAgent* a = w.Spawn("bot", {10, 0, 8});
    // Two refusals are tried with no path to fall back on: a place on the mesh that can't be
    // reached, and a point 40 m up with no mesh near it.
    EXPECT_FALSE(a->SetDestination({12, navtest::kIslandTop, 12}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->SetDestination({0, 40, 0}));
    // Half a second of frames shows that a refused request sets nothing in motion.
    w.Step(30);
    EXPECT_LT(Horizontal(NavWorld::Position(*a), {10, 0, 8}), 0.01f);

    // The same refusal again, now with an accepted path in place, which has to survive with its
    // destination unchanged and still be walked to the end.
    ASSERT_TRUE(a->SetDestination({-10, 0, 8}));
    EXPECT_FALSE(a->SetDestination({12, navtest::kIslandTop, 12}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->destination(), Vector3(-10, 0, 8));
    EXPECT_TRUE(w.RunUntil([&] { return NavWorld::Arrived(*a); }, 20));
}

TEST_F(NavAgentTest, TwoAgentsCrossingHeadOnBothArriveWithoutOverlapping) {
    NavMeshAgent* a = w.Spawn("a", {-5, 0, -3});
    NavMeshAgent* b = w.Spawn("b", {5, 0, -3});
    ASSERT_TRUE(a->SetDestination({5, 0, -3}));
    ASSERT_TRUE(b->SetDestination({-5, 0, -3}));
    // Starts far above any real distance, so the first frame's value replaces it. Both agents walk
    // the line z = -3 in opposite directions and would meet near x = 0 without avoidance.
    float closest = 1e9f;
    // Both must be at rest in the same frame, so an agent that arrives first and is then pushed
    // away has to settle again.
    bool both = w.RunUntil([&] { return NavWorld::Arrived(*a) && NavWorld::Arrived(*b); }, 20,
                           [&] {
                               Vector3 pa = NavWorld::Position(*a), pb = NavWorld::Position(*b);
                               closest = std::min(closest, Horizontal(pa, pb));
                               EXPECT_TRUE(w.mesh().IsOnMesh(pa, 0.1f));
                               EXPECT_TRUE(w.mesh().IsOnMesh(pb, 0.1f));
                           });
    EXPECT_TRUE(both);
    EXPECT_LT(Horizontal(NavWorld::Position(*a), {5, 0, -3}), 0.15f);
    EXPECT_LT(Horizontal(NavWorld::Position(*b), {-5, 0, -3}), 0.15f);
    // Avoidance kept them apart (a small overlap while squeezing past is allowed).
    EXPECT_GT(closest, (a->radius + b->radius) * 0.8f);
    EXPECT_EQ(w.nav->offMeshEvents(), 0);
}

TEST_F(NavAgentTest, DisabledMidwayStopsLeavesTheCrowdAndComesBackWithoutAPath) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    NavMeshAgent* other = w.Spawn("other", {-15, 0, 10});
    ASSERT_TRUE(a->SetDestination({15, 0, 5}));
    // Sixty frames are one second. Reaching 3.5 m/s at 8 m/s2 takes 0.44 s and 0.77 m, and the
    // remaining 0.56 s adds about 1.97 m, which is why more than 2 m is expected below.
    w.Step(60);
    EXPECT_EQ(w.nav->CrowdAgentCount(), 2);
    a->SetEnabled(false);
    // Leaving takes effect inside SetEnabled, with no step in between.
    EXPECT_EQ(w.nav->CrowdAgentCount(), 1);
    EXPECT_EQ(w.nav->AgentCount(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    Vector3 stoppedAt = NavWorld::Position(*a);
    w.Step(60);
    EXPECT_EQ(NavWorld::Position(*a), stoppedAt);
    const NavAgentRecord& life = w.nav->agentRecords()[0];
    EXPECT_FALSE(life.alive());
    // Two seconds of frames have run by now, yet the lifetime stays near one: it ends when the
    // agent is disabled.
    EXPECT_NEAR(life.Lifetime(Time::timeAsDouble()), 1.0, 0.02);
    EXPECT_GT(life.travelled, 2.f);

    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(w.nav->CrowdAgentCount(), 2);
    // Enabling again opens a new record instead of reviving the old one: the first life of "bot",
    // "other", and the second life of "bot".
    EXPECT_EQ(w.nav->agentRecords().size(), 3u);
    w.Step(30);
    EXPECT_LT(Horizontal(NavWorld::Position(*a), stoppedAt), 0.05f);
    EXPECT_TRUE(other->isOnNavMesh());
}

TEST_F(NavAgentTest, DestroyedAgentLeavesTheCrowdAtTheEndOfTheFrame) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    ASSERT_TRUE(a->SetDestination({15, 0, 5}));
    w.Step(10);
    // Destruction is carried out at the end of a frame, so one step has to run before the counts
    // drop. `a` must not be used after that step.
    Destroy(&a->gameObject());
    w.Step(1);
    EXPECT_EQ(w.nav->CrowdAgentCount(), 0);
    EXPECT_EQ(w.nav->AgentCount(), 0);
    w.Step(10);
    // The record outlives its agent and stays readable, marked as ended.
    EXPECT_FALSE(w.nav->agentRecords()[0].alive());
}

// One row of the stopping table: the two settings under test and the range of distances that
// counts as a correct stop.
struct StopCase {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
    // Where it may come to rest, as path length left.
    float minLeft, maxLeft;
};

// Without braking the agent slows only once inside the stopping distance. From 3.5 m/s at 8 m/s2
// that takes 3.5 * 3.5 / 16 = 0.77 m, so a stopping distance of 2 leaves about 1.23 m, inside the
// row's 1.0 to 2.1.
TEST(NavAgentArrival, StopsAtTheStoppingDistanceTable) {
    const std::vector<StopCase> cases = {
        {"exact stop", 0, true, 0, 0.1f},
        {"stop short with braking", 2, true, 1.8f, 2.1f},
        {"stop short without braking overshoots by the braking distance", 2, false, 1.0f, 2.1f},
        {"stop far short", 5, true, 4.8f, 5.1f},
        {"exact stop without braking runs on and walks back", 0, false, 0, 0.1f},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld w;
        NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
        a->stoppingDistance = c.stoppingDistance;
        a->autoBraking = c.autoBraking;
        const Vector3 goal(5, 0, 5);
        ASSERT_TRUE(a->SetDestination(goal));
        // Ten seconds are ample for 20 m at 3.5 m/s, including the row that runs past the goal and
        // walks back.
        w.Step(60 * 10);
        // Start and goal share z = 5 with a straight way between them, so the straight distance
        // can stand for the path length left. The remainingDistance check below confirms it.
        float left = Horizontal(NavWorld::Position(*a), goal);
        EXPECT_GE(left, c.minLeft);
        EXPECT_LE(left, c.maxLeft);
        EXPECT_LT(glm::length(a->velocity()), 0.05f);
        EXPECT_TRUE(a->hasPath());
        EXPECT_NEAR(a->remainingDistance(), left, 0.05f);
    }
}

TEST_F(NavAgentTest, IsStoppedHoldsTheAgentAndKeepsItsPath) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    const Vector3 goal(15, 0, 5);
    ASSERT_TRUE(a->SetDestination(goal));
    w.Step(60);
    a->isStopped = true;
    // Stopping from full speed takes about 0.44 s, so after a full second `held` is taken at rest
    // and not while still braking.
    w.Step(60);
    Vector3 held = NavWorld::Position(*a);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    w.Step(30);
    EXPECT_LT(glm::distance(NavWorld::Position(*a), held), 0.01f);
    EXPECT_TRUE(a->hasPath());
    a->isStopped = false;
    EXPECT_TRUE(w.RunUntil([&] { return NavWorld::Arrived(*a); }, 20));
    EXPECT_LT(Horizontal(NavWorld::Position(*a), goal), 0.15f);
}

TEST_F(NavAgentTest, ResetPathBrakesToAStop) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    ASSERT_TRUE(a->SetDestination({15, 0, 5}));
    w.Step(60);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    // Without a path the remaining distance reads 0, the same as at the goal, which is why
    // NavWorld::Arrived asks for hasPath first.
    EXPECT_EQ(a->remainingDistance(), 0);
    w.Step(60);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    // Braking from 3.5 m/s at 8 m/s2 takes under a metre.
    EXPECT_LT(NavWorld::Position(*a).x, -15 + 3.5f + 1.f);
}

TEST(NavAgentBulletTime, AtHalfTimeScaleCoversHalfTheDistanceInTheSameFrames) {
    auto cruise = [](float timeScale) {
        NavWorld w;
        NavMeshAgent* a = w.Spawn("bot", {-18, 0, 5});
        // EXPECT and not ASSERT, because a fatal assertion returns void and this lambda returns a
        // float.
        EXPECT_TRUE(a->SetDestination({18, 0, 5}));
        Time::SetTimeScale(timeScale);
        // Up to speed first, then measure.
        w.Step(60);
        // Even at half scale the 60 warm-up frames give 0.5 s of game time, more than the 0.44 s
        // needed to reach full speed. The goal is 36 m away, so braking for it never enters the
        // measurement.
        float from = NavWorld::Position(*a).x;
        w.Step(60);
        return NavWorld::Position(*a).x - from;
    };
    float normal = cruise(1);
    float slow = cruise(0.5f);
    EXPECT_NEAR(normal, 3.5f, 0.05f);
    EXPECT_NEAR(slow, normal / 2, 0.05f);
    // At scale 0 no game time passes, so the distance must be exactly zero, not merely small.
    EXPECT_EQ(cruise(0), 0);
}

TEST_F(NavAgentTest, WithoutUpdatePositionGameCodeMovesTheObjectFromTheDesiredVelocity) {
    NavMeshAgent* a = w.Spawn("bot", {0, 0, -5});
    // With this off the transform is left to ControllerMover; otherwise the agent and the
    // component would both write it.
    a->updatePosition = false;
    a->gameObject().AddComponent<ControllerMover>()->agent = a;
    const Vector3 goal(0, 0, 5);
    ASSERT_TRUE(a->SetDestination(goal));
    ASSERT_TRUE(w.RunUntil([&] { return NavWorld::Arrived(*a); }, 25,
                           [&] {
                               // The agent never runs ahead of the object it belongs to.
                               EXPECT_LT(Horizontal(a->nextPosition(), NavWorld::Position(*a)), 0.1f);
                           }));
    EXPECT_LT(Horizontal(NavWorld::Position(*a), goal), 0.2f);
    EXPECT_EQ(w.nav->offMeshEvents(), 0);
}

TEST_F(NavAgentTest, MovingTheObjectFromGameCodeMovesTheAgent) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    ASSERT_TRUE(a->SetDestination({-10, 0, 5}));
    w.Step(10);
    // A jump far away: the agent follows and still heads for its destination.
    float walked = a->travelledDistance();
    a->gameObject().transform().SetPosition({-10, 0, 15});
    w.Step(1);
    // One step is enough for the agent to notice that its object was moved and to take over the
    // new place.
    EXPECT_LT(Horizontal(a->nextPosition(), {-10, 0, 15}), 0.2f);
    EXPECT_TRUE(a->hasPath());
    // The jump of over 10 m must not count as walking. One frame at full speed adds at most about
    // 0.06 m, under the limit of 0.1.
    EXPECT_LT(a->travelledDistance() - walked, 0.1f);
    EXPECT_TRUE(w.RunUntil([&] { return NavWorld::Arrived(*a); }, 20));
    EXPECT_LT(Horizontal(NavWorld::Position(*a), {-10, 0, 5}), 0.15f);
    // Pushed into the wall from beside it, it stays on the walkable side.
    a->gameObject().transform().SetPosition({-10, 0, 0.3f});
    w.Step(1);
    // The way it was pushed from also has positive z, so this rules out ending up on the far side
    // of the wall as well as inside it.
    EXPECT_GT(NavWorld::Position(*a).z, navtest::kWallHalfThickness + 0.3f);
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndDropsThePath) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    ASSERT_TRUE(a->SetDestination({15, 0, 5}));
    w.Step(30);
    float before = a->travelledDistance();
    // The target floats half a metre above the platform; Warp puts the agent on the surface below
    // it.
    ASSERT_TRUE(a->Warp({-12, navtest::kPlatformTop + 0.5f, -12}));
    EXPECT_LT(glm::distance(NavWorld::Position(*a), Vector3(-12, navtest::kPlatformTop, -12)), 0.15f);
    EXPECT_FALSE(a->hasPath());
    w.Step(30);
    // Neither the warp itself nor any speed left from the earlier walk may add to the travelled
    // distance.
    EXPECT_NEAR(a->travelledDistance(), before, 0.01f);
    EXPECT_LT(glm::distance(NavWorld::Position(*a), Vector3(-12, navtest::kPlatformTop, -12)), 0.15f);

    Vector3 at = NavWorld::Position(*a);
    // A failed warp changes nothing: the agent keeps its exact position and its place on the mesh.
    EXPECT_FALSE(a->Warp({0, 40, 0}));
    EXPECT_EQ(NavWorld::Position(*a), at);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavAgentTest, BaseOffsetRaisesTheObjectAboveTheSurface) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 1, 5});
    // Set before the first step, so the object's height of 1 m is matched by the offset and isn't
    // taken for leaving the mesh.
    a->baseOffset = 1;
    ASSERT_TRUE(a->SetDestination({-10, 0, 5}));
    ASSERT_TRUE(w.RunUntil([&] { return NavWorld::Arrived(*a); }, 10));
    EXPECT_NEAR(NavWorld::Position(*a).y, 1, 0.1f);
    EXPECT_EQ(w.nav->offMeshEvents(), 0);
}

TEST_F(NavAgentTest, OffMeshEventsAreCountedOncePerExcursion) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    // Keeps the agent from writing the transform, so the object stays where the test puts it.
    a->updatePosition = false;
    w.Step(5);
    Transform& t = a->gameObject().transform();
    t.SetPosition({-15, -5, 5});
    // Ten frames off the mesh are one excursion and count once. Coming back ends it, so the next
    // departure counts as a second.
    w.Step(10);
    EXPECT_EQ(w.nav->offMeshEvents(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    t.SetPosition({-15, 0, 5});
    w.Step(10);
    EXPECT_TRUE(a->isOnNavMesh());
    // 0.8 m above the ground is already too far to count as on the mesh.
    t.SetPosition({-15, 0.8f, 5});
    w.Step(1);
    EXPECT_EQ(w.nav->offMeshEvents(), 2);
    EXPECT_EQ(w.nav->agentRecords()[0].offMeshEvents, 2);
    // Clears the counts but keeps a record for the agent that is still alive.
    w.nav->ResetStatistics();
    EXPECT_EQ(w.nav->offMeshEvents(), 0);
    EXPECT_EQ(w.nav->agentRecords().size(), 1u);
}

TEST_F(NavAgentTest, TurnsTowardItsTravelAtTheAngularSpeed) {
    NavMeshAgent* a = w.Spawn("bot", {-15, 0, 5});
    a->angularSpeed = 90;
    // Facing +Z, heading +X: a quarter turn, one second at 90 degrees per second.
    ASSERT_TRUE(a->SetDestination({15, 0, 5}));
    Quaternion previous = a->gameObject().transform().GetRotation();
    float largestStep = 0;
    // The condition never holds, so RunUntil simply steps for 1.5 s, half a second more than the
    // quarter turn needs.
    w.RunUntil([] { return false; }, 1.5f,
               [&] {
                   Quaternion now = a->gameObject().transform().GetRotation();
                   largestStep = std::max(largestStep, math::Angle(previous, now));
                   previous = now;
               });
    // 90 degrees per second at 60 Hz is 1.5 degrees a frame, with a little room for rounding.
    EXPECT_LE(largestStep, 90 * NavWorld::kDt + 0.01f);
    Vector3 forward = a->gameObject().transform().Forward();
    EXPECT_NEAR(forward.x, 1, 0.01f);
    EXPECT_NEAR(forward.y, 0, 0.01f);

    a->updateRotation = false;
    ASSERT_TRUE(a->SetDestination({-15, 0, 5}));
    w.Step(60);
    // It now travels toward -X but still faces +X, since turning was switched off.
    EXPECT_NEAR(a->gameObject().transform().Forward().x, 1, 0.01f);
}

TEST_F(NavAgentTest, SteeringTargetIsTheNextCorner) {
    NavMeshAgent* a = w.Spawn("bot", {0, 0, -5});
    // Without a path the steering target is the agent's own position.
    EXPECT_EQ(a->steeringTarget(), NavWorld::Position(*a));
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    NavPath path = w.mesh().FindPath({0, 0, -5}, {0, 0, 5});
    // Start, at least one bend and the goal make three corners. The check must be fatal, as
    // corners[1] is read next.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(glm::distance(a->steeringTarget(), path.corners[1]), 0.3f);
}

TEST(NavAgentWaiting, AgentsWithoutAMeshWaitAndJoinWhenItLoads) {
    NavWorld w(false);
    NavMeshAgent* a = w.Spawn("early", {0, 0, 5});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    w.Step(10);
    // Waiting for a mesh isn't an excursion from one, so it isn't counted.
    EXPECT_EQ(w.nav->offMeshEvents(), 0);
    w.LoadMesh();
    // Waiting agents join during the load itself; no step is needed.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({5, 0, 5}));
    // One spawned away from the mesh joins once it is brought near.
    NavMeshAgent* b = w.Spawn("falling", {0, 10, 8});
    EXPECT_FALSE(b->isOnNavMesh());
    b->gameObject().transform().SetPosition({0, 0.5f, 8});
    // An agent that waits because it was too far from the mesh is tried again while the world
    // steps, then set down on the surface.
    w.Step(1);
    EXPECT_TRUE(b->isOnNavMesh());
    EXPECT_NEAR(NavWorld::Position(*b).y, 0, 0.1f);
}

TEST(NavAgentWaiting, CrowdFullAgentsWaitForAPlace) {
    World world;
    // The argument limits the crowd to two agents, which NavWorld has no way to pass, so the world
    // is set up by hand.
    auto* nav = world.AddSystem(std::make_unique<NavigationSystem>(2));
    nav->SetCache(navtest::LevelCache());
    nav->LoadNavMesh("test level", navtest::TestLevel());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = world.ActiveScene().CreateGameObject("bot" + std::to_string(i));
        go->transform().SetPosition({-10.f + 2 * i, 0, 5});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    EXPECT_EQ(nav->CrowdAgentCount(), 2);
    EXPECT_FALSE(agents[2]->isOnNavMesh());
    agents[0]->SetEnabled(false);
    // Disabling frees the place, and the waiting agent takes it in the next step.
    world.Step(NavWorld::kDt);
    EXPECT_TRUE(agents[2]->isOnNavMesh());
}

TEST(NavAgentScenes, UnloadingTheSceneDropsItsAgentsAndTheMesh) {
    NavWorld w;
    NavMeshAgent* local = w.Spawn("local", {0, 0, 5});
    NavMeshAgent* kept = w.Spawn("kept", {2, 0, 5});
    // Carries this object over the scene change, while "local" goes with its scene.
    DontDestroyOnLoad(&kept->gameObject());
    ASSERT_TRUE(local->SetDestination({10, 0, 5}));
    w.Step(10);
    w.world.ReplaceActiveScene("next");
    EXPECT_EQ(w.nav->navMesh(), nullptr);
    // The survivor is still registered but has no crowd to be in until a mesh is loaded.
    EXPECT_EQ(w.nav->AgentCount(), 1);
    EXPECT_EQ(w.nav->CrowdAgentCount(), 0);
    EXPECT_FALSE(kept->isOnNavMesh());
    ASSERT_EQ(w.nav->agentRecords().size(), 2u);
    EXPECT_FALSE(w.nav->agentRecords()[0].alive());
    EXPECT_TRUE(w.nav->agentRecords()[1].alive());
    w.Step(10);
    w.LoadMesh();
    EXPECT_TRUE(kept->isOnNavMesh());
    // Loading a mesh starts the records afresh, leaving one for the surviving agent.
    EXPECT_EQ(w.nav->agentRecords().size(), 1u);
}

// A null badField marks a row that must load; otherwise it is the field name the error has to
// mention.
struct ConfigCase {
    const char* name;
    nlohmann::json fields;
    const char* badField;
};

TEST(NavAgentContent, ConfiguredFieldsAndRefusedValues) {
    const std::vector<ConfigCase> cases = {
        {"all fields",
         {{"speed", 5},
          {"angularSpeed", 200},
          {"acceleration", 12},
          {"stoppingDistance", 1.5},
          {"radius", 0.3},
          {"height", 1.7},
          {"baseOffset", 0.9},
          {"autoBraking", false},
          {"updatePosition", false},
          {"updateRotation", false},
          {"obstacleAvoidanceType", 2},
          {"isStopped", true}},
         nullptr},
        {"negative speed", {{"speed", -1}}, "speed"},
        {"zero radius", {{"radius", 0}}, "radius"},
        {"negative stopping distance", {{"stoppingDistance", -0.5}}, "stoppingDistance"},
        {"avoidance out of range", {{"obstacleAvoidanceType", 7}}, "obstacleAvoidanceType"},
        {"misspelt field", {{"sped", 4}}, "sped"},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld w;
        nlohmann::json component = c.fields;
        component["type"] = "NavMeshAgent";
        nlohmann::json tmpl = {{"name", "Bot"}, {"components", nlohmann::json::array({component})}};
        Vector3 at(0, 0, 5);
        // The values checked here are those of the "all fields" row, so a second accepted row
        // would need its own expectations.
        if (!c.badField) {
            GameObject* go =
                PrefabLoader::Instantiate(tmpl, "bot.json", w.world.ActiveScene(), nullptr, &at, nullptr);
            auto* a = go->GetComponent<NavMeshAgent>();
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->speed, 5);
            EXPECT_EQ(a->angularSpeed, 200);
            EXPECT_EQ(a->acceleration, 12);
            EXPECT_FLOAT_EQ(a->stoppingDistance, 1.5f);
            EXPECT_FLOAT_EQ(a->radius, 0.3f);
            EXPECT_FLOAT_EQ(a->height, 1.7f);
            EXPECT_FLOAT_EQ(a->baseOffset, 0.9f);
            EXPECT_FALSE(a->autoBraking);
            EXPECT_FALSE(a->updatePosition);
            EXPECT_FALSE(a->updateRotation);
            EXPECT_EQ(a->obstacleAvoidanceType, NavMeshAgent::MedQualityObstacleAvoidance);
            EXPECT_TRUE(a->isStopped);
            EXPECT_TRUE(a->isOnNavMesh());
            continue;
        }
        try {
            PrefabLoader::Instantiate(tmpl, "bot.json", w.world.ActiveScene(), nullptr, &at, nullptr);
            // Reached only when Instantiate didn't throw, which means the bad value was let
            // through.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            // The message has to name both the file and the field, so that a content author can
            // find the mistake.
            EXPECT_NE(what.find("bot.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.badField), std::string::npos) << what;
        }
    }
}
