/*
 * Checks soldier behaviour from sight and choice of target through aim, fire and reload to the
 * state log and death. Each test builds its own AIWorld, places a soldier and some targets, steps
 * the simulation and compares the soldier's state, the recorded shots or the log with what is
 * expected. Soldiers here stand still by the fixture's default, so the placing of targets around
 * the wall decides what they see. Fields are tuned after the soldier is made and before the first
 * step, and fixed seeds keep the random parts repeatable.
 */
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "SoldierAIFixture.h"
#include "engine/ai/BodyFall.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;
using aitest::AIWorld;
using aitest::Pos;
using State = SoldierAI::State;

namespace {

constexpr int kPlayerLayer = 11;

// Looks for a change by agent and new state. An empty reasonPart is found in any string, so
// leaving it out accepts every reason.
bool Logged(const std::vector<AIStateChange>& log, const std::string& agent, const std::string& to,
            const std::string& reasonPart = "") {
    return std::any_of(log.begin(), log.end(), [&](const AIStateChange& c) {
        return c.agent == agent && c.to == to && c.reason.find(reasonPart) != std::string::npos;
    });
}

// The target point lies on the ground, in metres from the soldier at the origin.
struct SightCase {
    const char* name;
    Vector3 target;
    bool seen;
};

// The soldier stands at the origin facing +Z with a 130 degree cone out to 30 m; the wall
// spans x -3..3 at z = 10.
TEST(SoldierSight, SeesInItsConeWithALineOfSightOnly) {
    // The cone reaches 65 degrees to each side, so 1.047 rad (60 degrees) is in and 1.396 rad (80
    // degrees) is out. The open target is about 28 degrees off, and its line passes the wall at x
    // = 5.3, clear of the end at 3. The point (-18, 28) is 33.3 m away, past the 30 m range. The
    // last one is about 2 m behind, where the cone does not matter.
    const std::vector<SightCase> cases = {
        {"ahead in the open", {8, 0, 15}, true},
        {"60 degrees off, inside the cone", {13 * std::sin(1.047f), 0, 13 * std::cos(1.047f)}, true},
        {"80 degrees off, outside the cone", {13 * std::sin(1.396f), 0, 13 * std::cos(1.396f)}, false},
        {"behind", {0, 0, -12}, false},
        {"behind the wall", {0, 0, 14}, false},
        {"beyond sight range", {-18, 0, 28}, false},
        {"close behind: sensed all around", {0.5f, 0, -2.f}, true},
    };
    for (const SightCase& c : cases) {
        // A new world for each case, so that no earlier target is remembered.
        AIWorld w;
        SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
        s->sightRange = 30;
        TargetRecord* enemy = w.Target("enemy", c.target, 1);
        // Leaves time for perception to run. The unseen cases wait just as long, so their result
        // is not merely a matter of looking too early.
        w.Seconds(0.6f);
        EXPECT_EQ(s->target() == enemy && s->targetVisible(), c.seen) << c.name;
        EXPECT_EQ(s->state() == State::Engage, c.seen) << c.name;
    }
}

// Sets a 1.3 m wall right in front of the enemy, off to the side of the level's tall wall, so that
// the head is the part left in view. Being visible is not enough: the direction of the shot must
// also show which point was chosen.
TEST(SoldierSight, AWallHidesTheChestButALowOneShowsTheHead) {
    AIWorld w;
    // Added before the soldier, so the mesh loaded for it includes this box.
    w.Box({-8, 0.65f, 6}, {2, 0.65f, 0.25f});  // 1.3 m tall
    SoldierAI* s = w.Soldier("bot", {-8, 0, 0}, 0);
    TargetRecord* enemy = w.Target("enemy", {-8, 0, 7}, 1);
    w.Seconds(0.6f);
    ASSERT_TRUE(s->targetVisible());
    // Seeing comes before shooting, so the reaction time needs this further second.
    w.Seconds(1.f);
    ASSERT_FALSE(w.shots.empty());
    Vector3 toHead = glm::normalize(enemy->HeadPoint() - w.shots.back().origin);
    // A dot product of 0.99 allows about 8 degrees of aim error.
    EXPECT_GT(glm::dot(w.shots.back().direction, toHead), 0.99f) << "aims at the head over the wall";
}

// Distances decide: the friend is at 5.1 m, the hidden enemy at 12, near at 13.4 and far at 19.7.
// Near must win although two others are closer, one being on the same team and the other out of
// sight. The later target at 6.7 m then takes over from far without far having to disappear.
TEST(SoldierTargets, PicksTheNearestVisibleEnemyAndNeverAFriend) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    w.Target("friend", {1, 0, 5}, 0);
    w.Target("hidden", {0, 0, 12}, 1);  // nearer than far, behind the wall
    TargetRecord* near = w.Target("near", {6, 0, 12}, 1);
    TargetRecord* far = w.Target("far", {-8, 0, 18}, 1);
    w.Seconds(1.f);
    EXPECT_EQ(s->target(), near);

    near->Unregister();
    w.Seconds(1.f);
    EXPECT_EQ(s->target(), far) << "the next visible enemy once the first is gone";
    // A shot may carry no target, in which case an empty name is compared.
    for (const auto& shot : w.shots) EXPECT_NE(shot.target ? shot.target->gameObject().name : "", "friend");

    TargetRecord* closer = w.Target("closer", {-3, 0, 6}, 1);
    w.Seconds(1.f);
    EXPECT_EQ(s->target(), closer) << "a clearly nearer enemy takes over";
}

// Among enemies in sight, one of priority p counts as sqrt(p) times nearer.
TEST(SoldierTargets, APriorityTargetInSightWinsOverANearerOrdinaryOne) {
    struct Case {
        float priority;
        bool picksPriority;
    };
    // The ordinary enemy is 5.39 m away and the special one 7.62 m. Priority 2.5 divides the
    // latter by 1.58 to give 4.82, which wins; priority 1 leaves it farther, and 0 must not make
    // it preferred.
    for (const Case& c : std::vector<Case>{{1, false}, {2.5f, true}, {0, false}}) {
        SCOPED_TRACE(testing::Message() << "priority " << c.priority);
        AIWorld w;
        SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
        TargetRecord* ordinary = w.Target("ordinary", {2, 0, 5}, 1);
        TargetRecord* special = w.Target("special", {-3, 0, 7}, 1);
        special->priority = c.priority;
        w.Seconds(1.f);
        EXPECT_EQ(s->target(), c.picksPriority ? special : ordinary);
    }
}

// Unregistering stands for death and registering for respawn, on the same record. The soldier must
// drop the target, fall back to patrol and hold fire, then take the target up again with no help
// from the test.
TEST(SoldierTargets, IgnoresUnregisteredTargetsUntilTheyRegisterAgain) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    TargetRecord* player = w.Target("player", {5, 0, 12}, 1, 0);
    w.Seconds(1.f);
    ASSERT_EQ(s->target(), player);
    player->Unregister();  // died
    w.Seconds(0.5f);
    EXPECT_EQ(s->target(), nullptr);
    EXPECT_EQ(s->state(), State::Patrol);
    // Counted after the target has been dropped, so shots fired before that do not matter.
    size_t shots = w.shots.size();
    w.Seconds(2.f);
    EXPECT_EQ(w.shots.size(), shots);
    player->Register();  // respawned
    w.Seconds(1.f);
    EXPECT_EQ(s->target(), player);
    EXPECT_GT(w.shots.size(), shots);
}

// Mean angle (degrees) between the shots and the line to the target's chest.
float MeanAimError(float skill, int shotsWanted) {
    // Everything but the skill error is switched off, so that the mean measures that alone.
    AIWorld w(11);
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    s->skill = skill;
    s->aimErrorAtSkill0 = 4.f;
    s->aimErrorAtSkill1 = 0.6f;
    // Equal error on both axes, which the formula in the test below relies on.
    s->verticalErrorFactor = 1.f;
    // Without settling, the first shots are as accurate as the last and can share one mean.
    s->aimSettleTime = 0;
    SoldierGun* gun = s->gun();
    gun->spread = 0;
    // Large enough that no reload interrupts the series.
    gun->clipSize = 10000;
    TargetRecord* enemy = w.Target("enemy", {8, 0, 18}, 1);
    w.RunUntil([&] { return static_cast<int>(w.shots.size()) >= shotsWanted; }, 120.f);
    float sum = 0;
    for (const auto& shot : w.shots) {
        // Measured from each shot's own origin, so the muzzle's place does not count as error.
        Vector3 ideal = glm::normalize(enemy->AimPoint() - shot.origin);
        sum += math::Angle(shot.direction, ideal);
    }
    // With no shots the result is 0, which lies outside the tolerances of the test below and so
    // fails there.
    return w.shots.empty() ? 0.f : sum / static_cast<float>(w.shots.size());
}

// The factor sqrt(pi/2) is about 1.253. Skill 0 has a deviation of 4 degrees and a mean near 5.01;
// skill 0.5 lies halfway between 4 and 0.6 at 2.3, giving 2.88; skill 1 gives 0.75. The tolerances
// shrink along with the expected values.
TEST(SoldierAim, ErrorShrinksWithSkillButNeverVanishes) {
    const std::vector<float> skills = {0.f, 0.5f, 1.f};
    std::vector<float> errors;
    for (float k : skills) errors.push_back(MeanAimError(k, 300));
    // For a normal error of deviation sigma per axis the mean miss angle is sigma * sqrt(pi/2).
    const float rayleigh = std::sqrt(3.14159265f / 2);
    EXPECT_NEAR(errors[0], 4.f * rayleigh, 0.5f);
    EXPECT_NEAR(errors[1], 2.3f * rayleigh, 0.3f);
    EXPECT_NEAR(errors[2], 0.6f * rayleigh, 0.1f);
    EXPECT_GT(errors[2], 0.4f) << "even a veteran misses sometimes";
}

struct DuelCase {
    const char* name;
    float strafeSpeed;  // m/s, back and forth across the bot's line of fire
};

// Hits a bot of middling skill scores in 10 s on a player 20 m away, bullets being rays
// against the player's capsule.
int HitsOnPlayer(float strafeSpeed) {
    // The same seed for every speed, so runs differ by the player's movement and not by the
    // starting random state.
    AIWorld w(5);
    w.Soldier("bot", {0, 0, 0}, 0);
    TargetRecord* player = w.Target("player", {8, 0, 18}, 1, 0);
    player->gameObject().SetLayer(kPlayerLayer);
    auto* capsule = player->gameObject().AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    int hits = 0;
    // Replaces the fixture's recording hook, so w.shots stays empty in this world and hits are
    // counted here instead.
    w.ai->hooks.fire = [&](const ShotRequest& s) {
        RaycastHit hit;
        // Layer 0 is in the mask so that the wall can stop bullets too.
        int mask = LayerMask::GetMask({0, kPlayerLayer});
        if (Physics::Raycast(s.origin, s.direction, hit, s.range, mask) &&
            hit.gameObject == &player->gameObject())
            ++hits;
    };
    float x = 8, dir = 1;
    // 600 frames are 10 s. At 4 m/s the player needs 2 s for the 8 m between x = 4 and 12; at
    // speed 0 it stays at x = 8.
    for (int f = 0; f < 600; ++f) {
        x += dir * strafeSpeed * AIWorld::kDt;
        if (x > 12 || x < 4) dir = -dir;
        // Moved before the step, so the bot works with this frame's position.
        player->transform().SetPosition({x, 0, 18});
        w.Step();
    }
    return hits;
}

TEST(SoldierAim, DeadlyToAPlayerWhoStandsStillButNotToOneWhoMoves) {
    const std::vector<DuelCase> cases = {{"standing", 0}, {"strafing", 4}};
    std::vector<int> hits;
    for (const DuelCase& c : cases) hits.push_back(HitsOnPlayer(c.strafeSpeed));
    // Ten hits of a rifle bullet kill a player: standing still in the open that takes seconds.
    EXPECT_GE(hits[0], 12) << cases[0].name;
    // Strafing must cost more than half the hits: if standing takes 20, strafing may take 9 at
    // most.
    EXPECT_LT(hits[1] * 2, hits[0]) << cases[1].name << " is much harder to hit";
    EXPECT_GT(hits[1], 0) << cases[1].name << " is not safe either";
}

// Checks the two parts of the aim error separately. A still target gives the ratio of early to
// settled error, then the target starts to run and the increase over the settled value is compared
// with speed times movingTargetError.
TEST(SoldierAim, SettlesOverTimeAndSuffersAgainstAMovingTarget) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    TargetRecord* enemy = w.Target("enemy", {8, 0, 16}, 1);
    w.Seconds(0.3f);
    ASSERT_TRUE(s->targetVisible());
    // Taken soon after the enemy is spotted, while nearly the whole starting factor still applies.
    float early = s->AimErrorAgainst(*enemy);
    w.Seconds(3.f);
    float settled = s->AimErrorAgainst(*enemy);
    EXPECT_NEAR(early / settled, s->aimSettleStartFactor, 0.3f);
    // Running across the line of fire at 5 m/s.
    for (int i = 0; i < 30; ++i) {
        // 5 m/s is 0.083 m per frame, so 30 frames carry the enemy 2.5 m and give its velocity
        // time to be noticed.
        enemy->transform().SetPosition(Pos(enemy) + Vector3(5 * AIWorld::kDt, 0, 0));
        w.Step();
    }
    EXPECT_NEAR(s->AimErrorAgainst(*enemy) - settled, 5 * s->movingTargetError, 0.5f);
}

// Measures from the moment the enemy appears to the first shot, at both ends of the skill range.
// The delay must stay within the configured limits and also differ clearly between novice and
// veteran.
TEST(SoldierFire, WaitsItsReactionTimeBeforeTheFirstShot) {
    for (float skill : {0.f, 1.f}) {
        AIWorld w;
        SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
        s->skill = skill;
        // Frequent looks keep the wait for perception small beside the reaction time being
        // measured.
        s->perceptionInterval = 0.05f;
        // Lets the soldier run a frame before the enemy exists, so start-up is not part of the
        // delay.
        w.Step();
        double shown = Time::timeAsDouble();
        w.Target("enemy", {0, 0, 8}, 1);
        ASSERT_TRUE(w.RunUntil([&] { return !w.shots.empty(); }, 3.f));
        double delay = w.shotTimes.front() - shown;
        EXPECT_GE(delay, s->reactionTimeMin) << skill;
        // The 0.15 s of slack covers the wait for the next look and rounding to whole frames.
        EXPECT_LE(delay, s->reactionTimeMax + 0.15) << skill;
        if (skill == 0.f) {
            EXPECT_GT(delay, 0.5) << "a novice is slow";
        } else {
            EXPECT_LT(delay, 0.45) << "a veteran is quick";
        }
    }
}

TEST(SoldierFire, FiresInBurstsAndPausesToReload) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    s->coverSearchRadius = 0;  // reloads where it stands
    SoldierGun* gun = s->gun();
    // Eight rounds make exactly two bursts of four, so the reload falls between bursts: shots
    // 0..3, a pause, shots 4..7, the reload, then shot 8.
    gun->clipSize = 8;
    gun->reloadTime = 1.5f;
    gun->burstMin = gun->burstMax = 4;
    w.Target("enemy", {8, 0, 15}, 1);
    ASSERT_TRUE(w.RunUntil([&] { return w.shots.size() >= 9; }, 10.f));
    // Bursts of four at the rate of fire, a pause between them.
    EXPECT_NEAR(w.shotTimes[1] - w.shotTimes[0], 1.0 / gun->rateOfFire, 0.02);
    // The slack of 0.02 s is a little more than one 1/60 s frame.
    EXPECT_GE(w.shotTimes[4] - w.shotTimes[3], gun->burstPauseMin - 0.02);
    // The clip of eight is empty after the eighth: the ninth waits for the reload.
    EXPECT_GE(w.shotTimes[8] - w.shotTimes[7], gun->reloadTime - 0.02);
    EXPECT_TRUE(Logged(w.log, "bot", "Reload", "clip empty"));
    EXPECT_TRUE(Logged(w.log, "bot", "Engage", "reloaded"));
}

// The attacker is 15 m behind, outside both the cone and the close range sensed all around, so the
// hit alone can reveal it. OnDamage gets the attacker's combatant id, 0, and must find the
// matching record.
TEST(SoldierAwareness, HitFromBehindItTurnsAndEngages) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0, 0, 3);
    TargetRecord* attacker = w.Target("attacker", {2, 0, -15}, 1, 0);
    w.Seconds(1.f);
    ASSERT_EQ(s->target(), nullptr) << "cannot see behind it";
    s->OnDamage(0, 10.f);
    // Checked with no step in between: the reaction happens inside OnDamage itself.
    EXPECT_EQ(s->state(), State::Engage);
    EXPECT_EQ(s->target(), attacker);
    ASSERT_TRUE(w.RunUntil([&] { return w.ShotsBy(3) > 0; }, 2.f));
    Vector3 toAttacker = glm::normalize(attacker->AimPoint() - w.shots.back().origin);
    // About 18 degrees of tolerance, enough to tell that the soldier has turned round.
    EXPECT_GT(glm::dot(w.shots.back().direction, toAttacker), 0.95f);
    EXPECT_TRUE(Logged(w.log, "bot", "Engage", "hit by attacker"));
}

// The mate stands behind, so nothing but the hit could draw attention to it, and a hit from the
// same team must not.
TEST(SoldierAwareness, AFriendlyHitChangesNothing) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    TargetRecord* mate = w.Target("mate", {0, 0, -5}, 0, 2);
    s->OnDamage(mate, 5.f);
    w.Seconds(1.f);
    EXPECT_EQ(s->state(), State::Patrol);
    EXPECT_EQ(s->target(), nullptr);
}

// Drives one full round, spotting an enemy and losing it, and checks the texts word for word, so
// rewording a reason in the AI means changing it here too.
TEST(SoldierLog, EveryChangeOfStateIsRecordedWithItsReason) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    TargetRecord* enemy = w.Target("enemy", {8, 0, 15}, 1);
    w.Seconds(1.f);
    enemy->Unregister();
    w.Seconds(0.5f);
    // Stops the test here if entries are lacking, as the lines below index into the history.
    ASSERT_GE(s->History().size(), 2u);
    const AIStateChange& first = s->History()[0];
    EXPECT_EQ(first.from, "Patrol");
    EXPECT_EQ(first.to, "Engage");
    EXPECT_EQ(first.reason, "spotted enemy");
    EXPECT_GT(first.time, 0);
    EXPECT_EQ(first.kind, "soldier");
    EXPECT_EQ(s->History().back().to, "Patrol");
    EXPECT_EQ(s->History().back().reason, "enemy is gone");
    // The sink heard the same changes, in the same order.
    ASSERT_EQ(w.log.size(), s->History().size());
    // Compares the printed form, so any difference in a field that is printed shows up.
    for (size_t i = 0; i < w.log.size(); ++i) EXPECT_EQ(w.log[i].ToString(), s->History()[i].ToString());
    EXPECT_NE(first.ToString().find("soldier bot: Patrol -> Engage (spotted enemy)"), std::string::npos);
    // Each change starts where the one before ended.
    for (size_t i = 1; i < s->History().size(); ++i) EXPECT_EQ(s->History()[i].from, s->History()[i - 1].to);
}

// Each stagger logs two changes, into the state and out of it, so five make 10 in the sink while
// the history holds just the last 3.
TEST(SoldierLog, HistoryKeepsTheLatestChanges) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    s->historySize = 3;
    for (int i = 0; i < 5; ++i) {
        s->Stagger();
        // A second is enough to recover, so the next stagger starts from a normal state.
        w.Seconds(1.f);
    }
    ASSERT_EQ(s->History().size(), 3u);
    EXPECT_EQ(w.log.size(), 10u);
    // Equal last entries show that the oldest were discarded and not the newest.
    EXPECT_EQ(s->History().back().ToString(), w.log.back().ToString());
}

// Follows a death through each thing it must end: firing, navigation, registration and the other
// side's interest in the victim. Two soldiers face each other past the end of the wall, with
// shooter ids 1 and 4 so that their shots can be counted apart.
TEST(SoldierDeath, StopsEverythingAndTheBodyFalls) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, 0}, 0);
    SoldierAI* other = w.Soldier("other", {6, 0, 14}, 1, 180, 4);
    TargetRecord* enemy = w.Target("enemy", {-4, 0, 14}, 1);
    w.Seconds(1.5f);
    ASSERT_GT(w.ShotsBy(1), 0);
    ASSERT_NE(other->target(), nullptr);
    s->Kill({0, 0, -1});
    EXPECT_EQ(s->state(), State::Dead);
    EXPECT_TRUE(Logged(w.log, "bot", "Dead", "killed"));
    // Counted right after Kill, so a single later shot by the bot would show.
    int shots = w.ShotsBy(1);
    w.Seconds(2.f);
    EXPECT_EQ(w.ShotsBy(1), shots) << "a dead bot never fires";
    EXPECT_FALSE(s->navAgent()->enabled());
    EXPECT_FALSE(s->gameObject().GetComponent<TargetRecord>()->isRegistered());
    // The dead bot was the only member of side 0 here, so the other soldier has nobody left to aim
    // at.
    EXPECT_EQ(other->target(), nullptr) << "nobody shoots at a corpse";
    BodyFall* fall = s->gameObject().GetComponent<BodyFall>();
    ASSERT_NE(fall, nullptr);
    EXPECT_TRUE(fall->fallen());
    Vector3 up = s->transform().Up();
    EXPECT_LT(up.y, 0.1f) << "lying down";
    // Up was (0, 1, 0) while standing; a body pushed toward -Z and lying flat has it near (0, 0,
    // -1).
    EXPECT_LT(up.z, -0.9f) << "fell the way it was pushed";
    Vector3 before = Pos(s);
    w.Seconds(1.f);
    EXPECT_EQ(Pos(s), before) << "and stays";
    // A second Kill must do nothing, which the single Dead entry in the log confirms.
    s->Kill();
    EXPECT_EQ(
        std::count_if(w.log.begin(), w.log.end(), [](auto& c) { return c.agent == "bot" && c.to == "Dead"; }),
        1);
    // The statistics stay available after death and are marked as no longer alive.
    ASSERT_NE(s->Stats(), nullptr);
    EXPECT_FALSE(s->Stats()->alive());
    (void)enemy;
}

// The feet are at z = 8.55, 1.2 m from the wall's near face at 9.75, and the push is straight
// toward it. The wall must stop the body part of the way down, and the fall still counts as
// finished.
TEST(SoldierDeath, ABodyFallingTowardAWallLeansOnIt) {
    AIWorld w;
    SoldierAI* s = w.Soldier("bot", {0, 0, aitest::kWallZ - 1.45f}, 0);
    s->Kill({0, 0, 1});
    w.Seconds(2.f);
    BodyFall* fall = s->gameObject().GetComponent<BodyFall>();
    ASSERT_TRUE(fall->fallen());
    // Below 60 degrees shows that it did not go flat through the wall, above 20 that it did tip
    // over.
    EXPECT_LT(fall->angle(), 60.f);
    EXPECT_GT(fall->angle(), 20.f);
}

}  // namespace
