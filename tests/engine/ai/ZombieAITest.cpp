/*
 * Drives zombies through a simulated AIWorld and checks how they patrol, notice, chase, strike,
 * explode and die. A test places a zombie, provokes it with a target, a call to Alert or OnDamage,
 * or nothing, and then steps the world. It reads the result from state(), from the reasons in
 * History() and from the blows and blasts the world has recorded. Tests share the fixture's
 * four-waypoint group, but the noticing test builds a new world for each case. Alert and OnDamage
 * need a target made beforehand.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "SoldierAIFixture.h"
#include "engine/ai/NpcRegistry.h"
#include "engine/ai/WaypointGroup.h"

using namespace engine;
using aitest::AIWorld;
using aitest::Pos;
using State = ZombieAI::State;

namespace {

// A world with a square walk of four waypoints around (-10, -10).
class Zombies : public ::testing::Test {
protected:
    Zombies() {
        GameObject* g = w.world.ActiveScene().CreateGameObject("walk");
        group = g->AddComponent<WaypointGroup>();
        for (Vector3 p :
             {Vector3(-14, 0, -14), Vector3(-6, 0, -14), Vector3(-6, 0, -6), Vector3(-14, 0, -6)}) {
            GameObject* wp = w.world.ActiveScene().CreateGameObject("wp", &g->transform());
            wp->transform().SetPosition(p);
        }
    }
    // firstWaypoint counts from 1 while currentWaypoint() counts from 0, so a zombie given 3 heads
    // for index 2 first. Zero means no first waypoint.
    ZombieAI* Zombie(const Vector3& at, int firstWaypoint = 1) {
        ZombieAI* z = w.Zombie("zombie", at);
        z->firstWaypoint = firstWaypoint;
        z->waypointGroup = group;
        return z;
    }
    // The order of the waypoints a zombie heads for over `seconds`.
    std::vector<int> Walk(ZombieAI* z, float seconds) {
        // One step comes first so that the zombie has been updated before its first waypoint is
        // read.
        w.Step();
        std::vector<int> seen{z->currentWaypoint()};
        // The predicate serves as a sampling hook: it returns false each time, so the run lasts
        // the full time. Comparing with the last entry keeps one entry per change rather than one
        // per sample.
        w.RunUntil(
            [&] {
                if (z->currentWaypoint() != seen.back()) seen.push_back(z->currentWaypoint());
                return false;
            },
            seconds);
        return seen;
    }

    AIWorld w;
    WaypointGroup* group = nullptr;
};

struct WalkCase {
    int firstWaypoint;
    bool loop;
    // Expected start of the walk, as indices from 0.
    std::vector<int> order;
};

TEST_F(Zombies, WalksItsWaypointGroupFromTheFirstWaypoint) {
    // A looping group wraps from 3 to 0. Without looping the zombie turns round at the end, so a
    // start at index 3 gives 3, 2, 1, 0 and then 1 again.
    const std::vector<WalkCase> cases = {
        {1, true, {0, 1, 2, 3, 0, 1}},
        {3, true, {2, 3, 0, 1, 2}},
        {4, false, {3, 2, 1, 0, 1}},
    };
    for (const WalkCase& c : cases) {
        group->loop = c.loop;
        ZombieAI* z = Zombie({-13, 0, -13}, c.firstWaypoint);
        // Speed 3 for 16 s covers up to 48 units. The longest case needs about 33.4: 1.4 to the
        // first corner, then four sides of 8.
        z->walkSpeed = 3;
        std::vector<int> order = Walk(z, 16.f);
        // A walk that went further is cut to the expected length. The min keeps resize from
        // padding a shorter walk with zeros, which could pass for visits to waypoint 0.
        order.resize(std::min(order.size(), c.order.size()));
        EXPECT_EQ(order, c.order) << c.firstWaypoint;
        EXPECT_EQ(z->state(), State::Patrol);
        // Removes this zombie before the next case places its own at the same spot.
        Destroy(&z->gameObject());
        w.Step();
    }
}

TEST_F(Zombies, WithoutAFirstWaypointItStands) {
    ZombieAI* z = Zombie({-13, 0, -13}, 0);
    Vector3 at = Pos(z);
    w.Seconds(3.f);
    EXPECT_EQ(z->state(), State::Idle);
    EXPECT_LT(glm::distance(Pos(z), at), 0.1f);
    // Set before SetWaypointGroup, which starts the patrol at once, with no step in between. The
    // value 2 becomes index 1.
    z->firstWaypoint = 2;
    z->SetWaypointGroup(group);
    EXPECT_EQ(z->state(), State::Patrol);
    EXPECT_EQ(z->currentWaypoint(), 1);
}

struct NoticeCase {
    const char* name;
    Vector3 player;
    bool notices;
    // Compared only when the zombie is expected to notice.
    const char* reason;
};

// The zombie stands at (-10, 0, 0) facing +Z: 120 degree cone to 25 m, hearing 8 m.
TEST_F(Zombies, NoticesThePlayerBySightOrHearing) {
    const std::vector<NoticeCase> cases = {
        {"in sight", {-6, 0, 15}, true, "saw player"},
        {"too far to see", {-10, 0, 19.5f}, false, ""},
        {"behind, out of earshot", {-10, 0, -12}, false, ""},
        {"behind, within earshot", {-10, 0, -6}, true, "heard player"},
        {"behind the wall", {-0.5f, 0, 13}, false, ""},
    };
    for (const NoticeCase& c : cases) {
        // A new world per case keeps the previous case's player from being noticed.
        AIWorld fresh;
        ZombieAI* z = fresh.Zombie("zombie", {-10, 0, 0});
        // With a range of 18, the player 19.5 straight ahead is out of sight, while the one about
        // 15.5 away and 15 degrees off centre is seen.
        z->sightRange = 18;
        // Standing still keeps the zombie from closing in and leaving Chase for Attack before the
        // state is checked.
        z->runSpeed = 0;
        // Moved to the player's x, the zombie faces it from 11 away, inside both range and cone,
        // so only an obstacle can hide it.
        if (std::string(c.name) == "behind the wall") z->transform().SetPosition({-0.5f, 0, 2});
        fresh.Target("player", c.player, 1, 0);
        fresh.Seconds(1.f);
        EXPECT_EQ(z->state() == State::Chase, c.notices) << c.name;
        if (c.notices) {
            // Must stop the test here, because back() on an empty history is undefined.
            ASSERT_FALSE(z->History().empty()) << c.name;
            EXPECT_EQ(z->History().back().reason, c.reason) << c.name;
        }
    }
}

TEST_F(Zombies, ChasesAndStrikesInMeleeRange) {
    ZombieAI* z = Zombie({-10, 0, -10});
    z->attackDamage = 12;
    TargetRecord* player = w.Target("player", {5, 0, -10}, 1, 0);
    z->OnDamage(player);
    EXPECT_EQ(z->state(), State::Chase);
    EXPECT_TRUE(z->History().back().reason == "hurt by player");
    ASSERT_TRUE(w.RunUntil([&] { return !w.blows.empty(); }, 10.f));
    // Allows a quarter more than attackRange, plus 0.1 for movement within a step.
    EXPECT_LE(glm::distance(Pos(z), Pos(player)), z->attackRange * 1.25f + 0.1f);
    EXPECT_EQ(w.blows[0].target, player);
    EXPECT_FLOAT_EQ(w.blows[0].damage, 12.f);
    EXPECT_EQ(w.blows[0].attacker, z);
    w.Seconds(3.f);
    // One blow every attackInterval while the player stands there.
    EXPECT_NEAR(static_cast<float>(w.blows.size()), 1 + 3.f / z->attackInterval, 1.f);
}

TEST_F(Zombies, ABlowDodgedDuringTheWindupMisses) {
    ZombieAI* z = Zombie({-10, 0, -10});
    // Turns the zombie towards +X, where the player stands 1.2 away, so that it can attack without
    // a chase.
    z->transform().SetRotation(math::Euler(0, 90, 0));
    z->attackWindup = 0.5f;
    TargetRecord* player = w.Target("player", {-8.8f, 0, -10}, 1, 0);
    z->Alert(*player, "test");
    ASSERT_TRUE(w.RunUntil([&] { return z->state() == State::Attack; }, 2.f));
    w.Seconds(0.3f);
    EXPECT_EQ(z->state(), State::Attack);
    // The dodge comes 0.3 s into a windup of 0.5 s and puts the player 6 away. Another 0.3 s takes
    // the clock past the moment the blow would have landed.
    player->transform().SetPosition({-4, 0, -10});
    w.Seconds(0.3f);
    EXPECT_TRUE(w.blows.empty());
    EXPECT_EQ(z->state(), State::Chase);
}

TEST_F(Zombies, AnExplodingZombieAsksForItsBlastOnceAndNeverBites) {
    ZombieAI* z = Zombie({-10, 0, -10});
    z->needBlast = true;
    z->blastRange = 2.5f;
    TargetRecord* player = w.Target("player", {0, 0, -10}, 1, 0);
    z->Alert(*player, "test");
    ASSERT_TRUE(w.RunUntil([&] { return !w.blasts.empty(); }, 10.f));
    EXPECT_LE(glm::distance(Pos(z), Pos(player)), 2.6f);
    EXPECT_EQ(w.blasts[0].agent, z);
    EXPECT_EQ(w.blasts[0].target, player);
    EXPECT_EQ(z->state(), State::Exploding);
    EXPECT_TRUE(z->blasted());
    // Time enough for a second blast or a bite to show up if the exploding state allowed one.
    w.Seconds(3.f);
    EXPECT_EQ(w.blasts.size(), 1u);
    EXPECT_TRUE(w.blows.empty());
}

TEST_F(Zombies, GivesUpAChaseOnceThePlayerIsNoLongerATarget) {
    ZombieAI* z = Zombie({-10, 0, -10});
    TargetRecord* player = w.Target("player", {0, 0, -10}, 1, 0);
    z->Alert(*player, "test");
    w.Seconds(1.f);
    // The object still exists; dropping its registration alone ends the chase, within one step.
    player->Unregister();
    w.Step();
    EXPECT_EQ(z->state(), State::Patrol);
    EXPECT_EQ(z->History().back().reason, "its prey is gone");
}

TEST_F(Zombies, IgnoresItsOwnFaction) {
    ZombieAI* z = Zombie({-10, 0, -10});
    z->faction = 1;
    TargetRecord* ally = w.Target("ally", {-10, 0, -8}, 1, 0);
    z->OnDamage(ally);
    w.Seconds(1.f);
    EXPECT_NE(z->state(), State::Chase);
}

TEST_F(Zombies, TheRegistryReportsANonAllysDeathOnce) {
    std::vector<std::string> removed;
    w.ai->npcs().AddRemovalListener([&](AIAgent& a) { removed.push_back(a.gameObject().name); });
    ZombieAI* enemy = Zombie({-10, 0, -10});
    ZombieAI* ally = w.Zombie("ally", {-8, 0, -10});
    ally->faction = NpcRegistry::kAllyFaction;
    ZombieAI* leaver = w.Zombie("leaver", {-6, 0, -10});
    w.Step();
    EXPECT_EQ(w.ai->npcs().Count(), 3);
    EXPECT_EQ(w.ai->npcs().CountOfFaction(0), 2);

    // Three ways to leave the registry, of which one is reported. The enemy's second Kill adds no
    // report, and Unregister returns false because it is already out. An ally's death and an
    // object destroyed without dying are left out of the list, yet both lower the count.
    enemy->Kill();
    enemy->Kill();
    EXPECT_FALSE(w.ai->npcs().Unregister(*enemy));
    ally->Kill();
    Destroy(&leaver->gameObject());
    w.Step(2);
    EXPECT_EQ(removed, std::vector<std::string>{"zombie"});
    EXPECT_EQ(w.ai->npcs().Count(), 0);
    EXPECT_EQ(enemy->state(), State::Dead);
    EXPECT_FALSE(enemy->navAgent()->enabled());
}

TEST_F(Zombies, AListenerOwnedByADestroyedObjectIsDropped) {
    GameObject* controller = w.world.ActiveScene().CreateGameObject("controller");
    auto* owner = controller->AddComponent<TargetRecord>();
    int heard = 0;
    // Passing the owner ties the listener to that component's life. The death of a is heard while
    // the controller exists; b dies after it has been destroyed, so the count stays at 1.
    w.ai->npcs().AddRemovalListener(owner, [&](AIAgent&) { ++heard; });
    ZombieAI* a = w.Zombie("a", {-10, 0, -10});
    ZombieAI* b = w.Zombie("b", {-8, 0, -10});
    w.Step();
    a->Kill();
    Destroy(controller);
    w.Step();
    b->Kill();
    EXPECT_EQ(heard, 1);
}

}  // namespace
