/*
 * Drives the mission rules against bodies that merely record what the controller asks for, so
 * waves, health bonuses, wins and losses are checked without real characters. Make() configures a
 * controller while its object is inactive and then activates it; the tests advance frames or game
 * seconds and read the controller, the recorded bodies, the HUD and the results panel. Enemy
 * deaths are reported by hand, or both enemy counters are set to the total to win at once. The
 * stored level and the analytics file show what a mission leaves behind. The older controller goes
 * through the same steps with its own expected numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "combat/MatchLink.h"
#include "engine/storage/DataFolder.h"
#include "frontend/services/MissionState.h"
#include "match/GameControllerCopy.h"
#include "match/GameControllerNormalMode.h"
#include "match/MatchFixture.h"
#include "match/MatchView.h"
#include "profile/ArchiveData.h"

namespace {

using matchtest::MatchWorld;
using matchtest::RecordingBodies;

class Mission : public MatchWorld {
protected:
    // The level goes into GameConst first because the controller takes it from there. The object
    // stays inactive while the fields are filled, so the controller wakes up with its models,
    // spawn points, panel and bodies in place.
    template <class Controller = GameControllerNormalMode>
    Controller* Make(int level, bool zombies, int enemyPoints = 5,
                     std::function<void(Controller&)> tune = {}) {
        GameConst::GetInstance().currentNormalMapLevel = level;
        engine::GameObject* go = scene().CreateGameObject("GameControllerNormalMode");
        go->SetActive(false);
        auto* c = go->AddComponent<Controller>();
        c->isZombieMode = zombies;
        c->enemiesObjects = {"Enemy_0", "Enemy_1"};
        c->enemiesSpwanPosition = SpawnPoints("Enemy", enemyPoints);
        c->playerSpawnPosition = SpawnPoints("PlayerSpawn", 1);
        // A spot that is easy to recognise: a later test finds z = -40 again in the recorded
        // player move.
        c->playerSpawnPosition[0]->SetPosition({3, 0, -40});
        c->rt_Finish = panelObject;
        // The recorder writes into the fixture's shared record, which the tests read through
        // bodies.
        c->SetBodies(std::make_unique<RecordingBodies>(bodies));
        // Runs after the defaults and before activation, so a test can override a field before the
        // controller sees it.
        if (tune) tune(*c);
        go->SetActive(true);
        return c;
    }
    // Counts the bodies made since the record was last cleared. Deaths do not lower it, so it is
    // not the number alive.
    int Made() const { return static_cast<int>(bodies->bodies.size()); }
    // Kills one enemy the way the health code reports it.
    void KillOne(GameControllerNormalMode& c) { c.OnEnemyDeath(); }
    std::vector<std::string> AnalyticsLines() {
        return services_test::ReadLines(engine::DataFolder::Path() / "analytics.jsonl");
    }
    // The closing quote is part of the search text, so a name that merely begins the same way,
    // such as PassLevel_50 for PassLevel_5, is not counted.
    int EventsNamed(const std::string& name) {
        int n = 0;
        for (const std::string& line : AnalyticsLines())
            if (line.find("\"name\":\"" + name + "\"") != std::string::npos) ++n;
        return n;
    }
};

// Enemy totals, wave sizes and health bonus by level (enemyStartCount 6, enemyMaxCount 26).
struct LevelRow {
    int level;
    int total;
    // How many soldiers are sent at first; after that each death brings one more until the total
    // is reached.
    int soldierWave;
    int zombieWave;
    // Five points per level in these rows: level 3 gives 15, level 20 gives 100.
    float health;
};

class MissionLevels : public Mission, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(MissionLevels, TotalsWavesAndHealthFollowTheLevel) {
    const LevelRow& k = GetParam();
    for (bool zombies : {false, true}) {
        SCOPED_TRACE(zombies ? "zombies" : "soldiers");
        // Both rounds share one record, so it is emptied for the second to count its own bodies
        // alone.
        bodies->bodies.clear();
        GameControllerNormalMode* c = Make(k.level, zombies);
        Frames(1);
        EXPECT_EQ(c->level, k.level);
        EXPECT_EQ(c->enemiesCount, k.total);
        EXPECT_EQ(c->eachPerEnemy, zombies ? k.zombieWave : k.soldierWave);
        EXPECT_FLOAT_EQ(c->enemyHealthAdd, k.health);
        EXPECT_EQ(c->GetRemainEnemy(), k.total);

        // Just past the delay: the first wave has been made, and with no deaths nothing has been
        // added to it.
        Seconds(GameControllerNormalMode::kFirstSpawnDelay + 0.05);
        const int wave = std::min(k.total, zombies ? k.zombieWave : k.soldierWave);
        ASSERT_EQ(Made(), wave);
        for (const RecordingBodies::Body& b : bodies->bodies) {
            // The bonus must arrive through the call for the right kind of enemy, and the other
            // kind's value must stay 0.
            EXPECT_FLOAT_EQ(zombies ? b.zombieHealthAdded : b.healthAdded, k.health);
            EXPECT_FLOAT_EQ(zombies ? b.healthAdded : b.zombieHealthAdded, 0);
        }
        // The controller is removed before the next round makes another, so two never run side by
        // side.
        engine::Destroy(&c->gameObject());
        Frames(1);
    }
}

// Levels 19 and 20 sit on both sides of a step: the total goes from 15 to 16, soldiers from 4 to 5
// and zombies from 5 to 6.
INSTANTIATE_TEST_SUITE_P(Mission, MissionLevels,
                         ::testing::Values(LevelRow{0, 4, 2, 2, 0}, LevelRow{1, 5, 2, 3, 5},
                                           LevelRow{2, 6, 2, 4, 10}, LevelRow{3, 7, 2, 4, 15},
                                           LevelRow{4, 8, 3, 4, 20}, LevelRow{10, 11, 4, 5, 50},
                                           LevelRow{19, 15, 4, 5, 95}, LevelRow{20, 16, 5, 6, 100}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Level 19 has 15 enemies under the usual maximum, so a result of 9 can come only from the limit
// set here.
TEST_F(Mission, TheEnemyTotalStopsAtTheMaximum) {
    GameConst::GetInstance().enemyMaxCount = 9;
    GameControllerNormalMode* c = Make(19, false);
    Frames(1);
    EXPECT_EQ(c->enemiesCount, 9);
}

// Follows one mission from start to results. Bodies made go 0, 2, 3, 4 and stay at 4, since a
// death brings a new enemy only while the total of four is not reached.
TEST_F(Mission, LevelZeroBringsFourSoldiersTwoAtATimeAndTheLastDeathWins) {
    GameControllerNormalMode* c = Make(0, false);
    Frames(1);
    ASSERT_EQ(bodies->playerMoves.size(), 1u);
    EXPECT_FLOAT_EQ(bodies->playerMoves[0].z, -40) << "the player starts on a player spawn point";
    Seconds(GameControllerNormalMode::kFirstSpawnDelay - 0.1);
    EXPECT_EQ(Made(), 0);
    // Brings the clock from 0.1 s before the spawn delay to about 0.05 s after it.
    Seconds(0.15);
    EXPECT_EQ(Made(), 2);
    EXPECT_EQ(c->LivePeople(), 2);

    KillOne(*c);
    EXPECT_EQ(Made(), 3) << "each death tops the wave up at once";
    KillOne(*c);
    EXPECT_EQ(Made(), 4);
    KillOne(*c);
    EXPECT_EQ(Made(), 4) << "no more than the total";
    EXPECT_EQ(c->GetRemainEnemy(), 1);
    // Three of four enemies are dead and none is left to make, yet the mission must go on while
    // one lives.
    Frames(3);
    EXPECT_EQ(c->curStatu, GameStatu::INGAME);

    player->hitPoints = 1;
    KillOne(*c);
    // Taken right after the last death, so the times below are measured from the win.
    const double won = engine::Time::timeAsDouble();
    Frames(1);
    EXPECT_EQ(c->curStatu, GameStatu::SUCCESS);
    Until([&] { return !panel->results.empty(); }, 6);
    // Each recorded result is a pair: the game time it was shown at, and whether the mission was
    // won.
    EXPECT_NEAR(panel->results[0].first - won, 4.0, 0.05) << "results 1 s + 3 s after the win";
    EXPECT_TRUE(panel->results[0].second);
    ASSERT_EQ(hud->endEffects.size(), 1u);
    EXPECT_NEAR(hud->endEffects[0].first - won, 1.0, 0.05);
    EXPECT_TRUE(playerObject->activeSelf()) << "a mission leaves the player in place";
}

// The front end (the mission ambience) sees the mission through MissionState: in play while it
// is, no longer once it is paused or won, and gone with the controller.
TEST_F(Mission, TheFrontEndSeesTheMissionInPlayOnlyWhileItIs) {
    EXPECT_FALSE(MissionState::IsMission());
    GameControllerNormalMode* c = Make(0, false);
    // Activating the object is enough to announce the mission; being in play takes the first frame
    // as well.
    EXPECT_TRUE(MissionState::IsMission());
    EXPECT_FALSE(MissionState::InPlay()) << "not started yet";
    Frames(1);
    EXPECT_TRUE(MissionState::InPlay());
    c->SetGameStatu(GameStatu::PAUSED);
    EXPECT_FALSE(MissionState::InPlay());
    c->SetGameStatu(GameStatu::INGAME);
    // A win needs both counters at the total, every enemy made and every enemy dead; setting them
    // skips the fight.
    c->enemyGenerated = c->enemiesCount;
    c->enemyDeathCounter = c->enemiesCount;
    Frames(2);
    ASSERT_EQ(c->curStatu, GameStatu::SUCCESS);
    EXPECT_FALSE(MissionState::InPlay());
    engine::Destroy(&c->gameObject());
    Frames(1);
    EXPECT_FALSE(MissionState::IsMission());
}

TEST_F(Mission, AWinDuringSlowMotionLeavesTheResultsAtFullSpeed) {
    GameControllerNormalMode* c = Make(0, false);
    Frames(1);
    player->allowBulletTime = true;
    c->enemyGenerated = c->enemiesCount;
    c->enemyDeathCounter = c->enemiesCount;
    // The last kill slowed the game for longer than the end takes.
    player->ActivateBulletTime(30);
    // The end sequence takes less than the 6 s allowed here, so the 30 s of slow motion would
    // still be running if the end did not cancel it.
    Until([&] { return c->finishSequenceDone(); }, 6);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    // The player is still updated after the end, so three more seconds show that he does not bring
    // the slow motion back.
    Seconds(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "the player, still in the scene, keeps it at 1";
}

TEST_F(Mission, NothingHurtsThePlayerOnceTheMissionIsWon) {
    GameControllerNormalMode* c = Make(0, false);
    Frames(1);
    c->enemyGenerated = c->enemiesCount;
    c->enemyDeathCounter = c->enemiesCount;
    Frames(2);
    ASSERT_EQ(c->curStatu, GameStatu::SUCCESS);
    const float before = player->hitPoints;
    // A grenade thrown before the last kill goes off after it.
    player->ApplyDamage(5000, 7, nullptr, false, KillType::Grenda);
    // The damage is far above any health he could have left, so an unchanged value means the hit
    // was ignored, not survived.
    EXPECT_FLOAT_EQ(player->hitPoints, before);
    Until([&] { return c->finishSequenceDone(); }, 6);
    EXPECT_FALSE(player->isDead()) << "no revival over the results";
}

TEST_F(Mission, APlayerWhoDiesForGoodLosesTheMission) {
    GameControllerNormalMode* c = Make(3, false);
    Seconds(5);
    // The controller picks this flag up from its bodies in the next frame and ends the mission as
    // lost.
    bodies->diedForGood = true;
    Frames(1);
    EXPECT_EQ(c->curStatu, GameStatu::FAILD);
    // Slightly more than the 1 s + 3 s from the end to the results, which must have been shown
    // exactly once.
    Seconds(4.1);
    ASSERT_EQ(panel->results.size(), 1u);
    EXPECT_FALSE(panel->results[0].second);
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, 3) << "a loss does not advance";
    EXPECT_EQ(ArchiveData::GetInstance().GetMapLevel("NormalMap3"), 0);
    // Deaths after the end still count.
    KillOne(*c);
    EXPECT_EQ(c->enemyDeathCounter, 1);
}

// Every spawn point is used once before any is used twice.
struct SpreadCase {
    int points;
    int level;
    bool zombies;
};

class EvenSpawns : public Mission, public ::testing::WithParamInterface<SpreadCase> {};

// Checks the balance after each enemy, not just at the end: at no moment may one point lead
// another by more than one use.
TEST_P(EvenSpawns, SpawnPointsAreFilledEvenly) {
    const SpreadCase& k = GetParam();
    // The point is picked at random among the candidates, so a single seed could look even by
    // luck.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        bodies->bodies.clear();
        GameControllerNormalMode* c = Make(k.level, k.zombies, k.points);
        Frames(1);
        Seconds(GameControllerNormalMode::kFirstSpawnDelay + 0.05);
        std::vector<int> uses(static_cast<size_t>(k.points), 0);
        for (int made = 0; made < c->enemiesCount; ++made) {
            ASSERT_LT(static_cast<size_t>(made), bodies->bodies.size());
            // Turns the recorded position back into the index of the spawn point it belongs to.
            const int point = IndexOf(bodies->bodies[static_cast<size_t>(made)].position);
            ++uses[static_cast<size_t>(point)];
            const auto [low, high] = std::minmax_element(uses.begin(), uses.end());
            EXPECT_LE(*high - *low, 1) << "enemy " << made << " went to a point used more than another";
            // When the enemy just checked is the last one made, a death brings the next. With six
            // zombies, four at a time, the first kill comes after the fourth check and makes the
            // fifth.
            if (made + 1 >= Made()) KillOne(*c);
        }
        // Going by this comparison, unusedT holds how many times each point has been used.
        EXPECT_EQ(c->unusedT, uses);
        engine::Destroy(&c->gameObject());
        Frames(1);
    }
}

// Totals that do not divide evenly are included: 15 zombies on 8 points leave seven points used
// twice and one used once. With a single point, all enemies share it.
INSTANTIATE_TEST_SUITE_P(Mission, EvenSpawns,
                         ::testing::Values(SpreadCase{5, 2, true}, SpreadCase{5, 20, false},
                                           SpreadCase{3, 10, true}, SpreadCase{1, 4, false},
                                           SpreadCase{8, 19, true}));

TEST_F(Mission, FiveSpawnPointsAndSixEnemiesUseEveryPointBeforeOneTwice) {
    // Zombies at level 2: six enemies, four at a time.
    GameControllerNormalMode* c = Make(2, true, 5);
    Seconds(GameControllerNormalMode::kFirstSpawnDelay + 0.1);
    ASSERT_EQ(Made(), 4);
    KillOne(*c);
    KillOne(*c);
    ASSERT_EQ(Made(), 6);
    std::map<int, int> uses;
    for (int i = 0; i < 5; ++i) ++uses[IndexOf(bodies->bodies[static_cast<size_t>(i)].position)];
    EXPECT_EQ(uses.size(), 5u) << "the first five go to five different points";
    // The map gives 0 for a point the first five did not use, so this also fails if the sixth went
    // somewhere unknown.
    EXPECT_EQ(uses[IndexOf(bodies->bodies[5].position)], 1) << "the sixth goes to a point used once";
}

// The group is hung below spawn point 0 after the controller was made, which works because it is
// looked up when the enemy spawns. Two enemies on two points use one each, so both branches below
// are reached.
TEST_F(Mission, ZombiesGetTheWaypointGroupOfTheirSpawnPoint) {
    GameControllerNormalMode* c = Make(0, true, 2);
    engine::GameObject* group = scene().CreateGameObject("Waypoints", c->enemiesSpwanPosition[0]);
    scene().CreateGameObject("W0", &group->transform());
    scene().CreateGameObject("W1", &group->transform());
    Seconds(GameControllerNormalMode::kFirstSpawnDelay + 0.1);
    ASSERT_EQ(Made(), 2);
    for (const RecordingBodies::Body& b : bodies->bodies) {
        if (IndexOf(b.position) == 0)
            EXPECT_EQ(b.waypoints, &group->transform());
        else
            EXPECT_EQ(b.waypoints, nullptr) << "a point without a group gives none";
    }
}

TEST_F(Mission, AnEmptyModelListIsReported) {
    services_test::LogCapture log;
    // The std::function is written out because Make deduces its Controller type from this
    // argument, and a bare lambda cannot be matched against it.
    Make(0, false, 5, std::function<void(GameControllerNormalMode&)>([](GameControllerNormalMode& g) {
             g.enemiesObjects.clear();
         }));
    Frames(1);
    EXPECT_NE(log.Text().find("Dont have Emeny object to spwan!"), std::string::npos);
}

TEST_F(Mission, ARevivedPlayerStaysWhereHeFellWithoutGodMode) {
    GameControllerNormalMode* c = Make(1, false);
    Seconds(5);
    playerObject->transform().SetPosition({7, 0, 7});
    playerObject->SetActive(false);
    // The start of the mission already moved the player once, so the count is compared with this
    // value and not with zero.
    const size_t moves = bodies->playerMoves.size();
    c->RespawnPlayer();
    EXPECT_TRUE(playerObject->activeSelf());
    EXPECT_EQ(bodies->registers, 1);
    EXPECT_EQ(bodies->playerMoves.size(), moves);
    // Leaves time for anything the revival might start with a delay before checking that neither
    // god mode nor its effect came.
    Seconds(0.5);
    EXPECT_TRUE(bodies->godMode.empty());
    EXPECT_EQ(hud->godEffects, 0);
}

// A win advances the map's level up to the cap of 20; the stored level only ever rises.
struct AdvanceCase {
    int played;
    int storedBefore;
    int nextLevel;
    int storedAfter;
};

class LevelAdvance : public Mission, public ::testing::WithParamInterface<AdvanceCase> {};

// The next level is the played one plus 1, at most 20. The stored level becomes the larger of its
// old value and that: playing 3 with 10 stored gives 4 next and leaves 10, while playing 20 stays
// at 20.
TEST_P(LevelAdvance, AWinRaisesTheLevelUpToTheCap) {
    const AdvanceCase& k = GetParam();
    ArchiveData::GetInstance().SetMapLevel("NormalMap3", k.storedBefore);
    GameControllerNormalMode* c = Make(k.played, false);
    Frames(1);
    // The fight itself is not the point here: every enemy made and killed.
    c->enemyGenerated = c->enemiesCount;
    c->enemyDeathCounter = c->enemiesCount;
    // The level is checked after the end sequence is done, not at the moment of the win.
    Until([&] { return c->finishSequenceDone(); }, 6);
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, k.nextLevel);
    EXPECT_EQ(ArchiveData::GetInstance().GetMapLevel("NormalMap3"), k.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Mission, LevelAdvance,
                         ::testing::Values(AdvanceCase{0, 0, 1, 1}, AdvanceCase{5, 5, 6, 6},
                                           AdvanceCase{3, 10, 4, 10}, AdvanceCase{19, 19, 20, 20},
                                           AdvanceCase{20, 20, 20, 20}));

TEST_F(Mission, PassLevelFiveIsSentOnceOnTheFirstWinAboveLevelFive) {
    // Plays one won mission from creation to removal. The profile is shared by the calls, so what
    // an earlier win stored is still there for the next.
    auto win = [&](int level) {
        GameControllerNormalMode* c = Make(level, false);
        Frames(1);
        c->enemyGenerated = c->enemyDeathCounter = c->enemiesCount;
        Until([&] { return c->finishSequenceDone(); }, 6);
        engine::Destroy(&c->gameObject());
        Frames(1);
    };
    win(4);
    EXPECT_EQ(EventsNamed("PassLevel_5"), 0) << "winning level 4 opens level 5, not above";
    EXPECT_EQ(ArchiveData::GetInstance().GetLocalArchiveData("QuorvexPassLevel", 0), 0);
    // Winning level 5 opens level 6, the first above five, so the event is sent and the stored
    // mark goes from 0 to 1. That mark is what keeps the win at level 9 from sending it again.
    win(5);
    EXPECT_EQ(EventsNamed("PassLevel_5"), 1);
    EXPECT_EQ(ArchiveData::GetInstance().GetLocalArchiveData("QuorvexPassLevel", 0), 1);
    win(9);
    EXPECT_EQ(EventsNamed("PassLevel_5"), 1) << "once per profile";
    EXPECT_EQ(EventsNamed("level_up"), 3) << "every finished mission records its level";
}

TEST_F(Mission, TheLevelRecordNamesTheMapAndTheLevelPlayed) {
    GameControllerNormalMode* c = Make(7, false);
    Frames(1);
    // A lost mission is recorded too, and the record carries the level that was played.
    bodies->diedForGood = true;
    Until([&] { return c->finishSequenceDone(); }, 6);
    const std::vector<std::string> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"character\":\"NormalMap3\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"level\":7"), std::string::npos) << lines[0];
}

// The older variant: its own totals, waves and (possibly negative) health bonus, soldiers only.
struct CopyRow {
    int level;
    int total;
    int wave;
    // Ten points per level, crossing zero at level 8: level 3 gives -50 and level 20 gives 120.
    float health;
};

class CopyLevels : public Mission, public ::testing::WithParamInterface<CopyRow> {};

TEST_P(CopyLevels, TheOlderControllerHasItsOwnRules) {
    const CopyRow& k = GetParam();
    // Zombie mode is asked for on purpose in this call, and the bodies below must still be made as
    // soldiers.
    auto* c = Make<GameControllerCopy>(k.level, true);
    Frames(1);
    EXPECT_EQ(c->enemiesCount, k.total);
    EXPECT_EQ(c->eachPerEnemy, k.wave);
    EXPECT_FLOAT_EQ(c->enemyHealth, k.health);
    Seconds(GameControllerNormalMode::kFirstSpawnDelay + 0.1);
    ASSERT_EQ(Made(), std::min(k.total, k.wave));
    for (const RecordingBodies::Body& b : bodies->bodies) {
        EXPECT_FLOAT_EQ(b.healthAdded, k.health) << "every enemy is a soldier";
        EXPECT_FLOAT_EQ(b.zombieHealthAdded, 0);
    }
    // The older controller has a static instance of its own and leaves this one empty, so code
    // that asks for a mission through it finds none.
    EXPECT_EQ(GameControllerNormalMode::instance, nullptr) << "the older controller stays out of sight";
    EXPECT_FALSE(MatchLink::IsMission()) << "of the combat code";
    EXPECT_FALSE(MissionState::IsMission()) << "of the front end";
    EXPECT_FALSE(MatchView::IsMission()) << "of the HUD and the results";
    EXPECT_EQ(GameControllerCopy::instance, c);
}

INSTANTIATE_TEST_SUITE_P(Mission, CopyLevels,
                         ::testing::Values(CopyRow{0, 6, 1, -80}, CopyRow{1, 6, 2, -70},
                                           CopyRow{2, 7, 3, -60}, CopyRow{3, 7, 3, -50}, CopyRow{8, 10, 3, 0},
                                           CopyRow{10, 11, 4, 20}, CopyRow{20, 16, 5, 120}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(Mission, TheOlderControllerSendsNoPassLevelEvent) {
    // Level 9 leads to level 10, well above five, so the newer controller would send the event
    // here on a fresh profile.
    auto* c = Make<GameControllerCopy>(9, false);
    Frames(1);
    c->enemyGenerated = c->enemyDeathCounter = c->enemiesCount;
    Until([&] { return c->finishSequenceDone(); }, 6);
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, 10);
    EXPECT_EQ(EventsNamed("PassLevel_5"), 0);
}

}  // namespace
