/*
 * Drives the deathmatch controller through whole matches in simulated time: spawning, scoring,
 * respawning, ending, and the rate prompt afterwards. Make builds a configured controller, Started
 * also lets its bots appear, and the tests then report deaths through OnEnemyDeath and advance
 * frames or seconds. What the controller asks of the world is recorded with its time in bodies,
 * hud and panel, and the checks read those records. Combatant ids run through everything: 0 is the
 * player, and in a team match 1 to 3 are allies and 4 to 7 enemies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "match/GameController.h"
#include "match/MatchFixture.h"
#include "profile/ArchiveData.h"

namespace {

using matchtest::MatchWorld;
using matchtest::RecordingBodies;

// Names numbered from 0: Models("Good_", 3) gives Good_0, Good_1 and Good_2.
std::vector<std::string> Models(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

class Deathmatch : public MatchWorld {
protected:
    // Returns an enabled controller whose start has not run yet; that happens in the next frame,
    // so a test can look at the state before it or catch what it throws. The mode is set first,
    // because the controller takes it from GameConst.
    GameController* Make(bool team, std::function<void(GameController&)> tune = {}, int teamPoints = 8) {
        GameConst::GetInstance().isTeamMode = team;
        engine::GameObject* go = scene().CreateGameObject("GameController");
        // Adding the component to an active object would enable it before its lists and points are
        // filled in.
        go->SetActive(false);
        auto* c = go->AddComponent<GameController>();
        c->allTeamGoodList = Models("Good_", 6);
        c->allTeamBadList = Models("Bad_", 8);
        c->soloObjects = Models("Solo_", 5);
        c->teamSpawnPosition = SpawnPoints("Team", teamPoints);
        c->soloSpawnPosition = SpawnPoints("Solo", 6);
        c->rt_Finish = panelObject;
        // The controller owns this object, while the fixture reads what it recorded through
        // bodies.
        c->SetBodies(std::make_unique<RecordingBodies>(bodies));
        // Runs after the defaults, so a test can override them, and before enabling. An empty
        // function must be skipped, as calling one throws.
        if (tune) tune(*c);
        go->SetActive(true);
        return c;
    }
    // The controller made its bots (2 s after the start).
    GameController* Started(bool team, std::function<void(GameController&)> tune = {}) {
        GameController* c = Make(team, std::move(tune));
        // The first frame runs the controller's start; the spawn delay is then passed by 0.05 s so
        // that the bots surely exist.
        Frames(1);
        Seconds(GameController::kBotSpawnDelay + 0.05);
        return c;
    }
    // Counts every body made for this id so far, dead ones included: 1 after the start, 2 after
    // one respawn.
    int BodiesOf(int id) const {
        return static_cast<int>(
            std::count_if(bodies->bodies.begin(), bodies->bodies.end(),
                          [id](const RecordingBodies::Body& b) { return b.shooterId == id; }));
    }
};

// Ids of the one who died and of the one who killed him, reported in this order.
struct Death {
    int dier, killer;
};

// A team match ends on the clock only; at 0 the side with fewer kills loses, a tie is a win.
struct ClockCase {
    const char* name;
    std::vector<Death> deaths;
    // Expected scores: team1 is the player's side and grows with enemy deaths, team2 grows with
    // deaths on the player's side.
    int team1, team2;
    GameStatu result;
};

class TeamClock : public Deathmatch, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TeamClock, TheClockAloneEndsATeamMatchAndATieIsAWin) {
    const ClockCase& k = GetParam();
    GameController* c = Started(true);
    for (const Death& d : k.deaths) c->OnEnemyDeath(d.dier, d.killer, 1);
    EXPECT_EQ(c->team1Kills, k.team1);
    EXPECT_EQ(c->team2Kills, k.team2);

    // Until gives the time at which the status changed, on the same clock as matchStartTime. The
    // limit of 100 s leaves room beyond the 90 s of a match.
    const double ended = Until([&] { return c->curStatu != GameStatu::INGAME; }, 100);
    EXPECT_NEAR(ended - c->matchStartTime(), 90.0, 0.02) << "a team match ends on the clock, not before";
    EXPECT_EQ(c->GetTimeLeft(), 0);
    EXPECT_EQ(c->curStatu, k.result);

    // The end sequence: the end picture 2 s later, the results 3 s after that, once.
    Seconds(6);
    ASSERT_EQ(hud->endEffects.size(), 1u);
    EXPECT_NEAR(hud->endEffects[0].first - ended, 2.0, 0.05);
    EXPECT_EQ(hud->endEffects[0].second, k.result == GameStatu::SUCCESS);
    ASSERT_EQ(panel->results.size(), 1u);
    EXPECT_NEAR(panel->results[0].first - ended, 5.0, 0.05);
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_FALSE(playerObject->activeSelf());
    EXPECT_TRUE(c->finishSequenceDone());
}

// In Behind, the death of 4 gives the player's side 1, and the deaths of 1 and 2 give the enemies
// 2, so the match is lost. In PlayerKilledByAlly both deaths of the player count for the enemies
// although allies caused them, which gives 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Deathmatch, TeamClock,
    ::testing::Values(ClockCase{"NoKills", {}, 0, 0, GameStatu::SUCCESS},
                      ClockCase{"Tie", {{4, 0}, {5, 1}, {1, 6}, {2, 7}}, 2, 2, GameStatu::SUCCESS},
                      ClockCase{"Behind", {{4, 0}, {1, 6}, {2, 7}}, 1, 2, GameStatu::FAILD},
                      ClockCase{"Ahead", {{4, 0}, {5, 0}, {6, 2}, {0, 7}}, 3, 1, GameStatu::SUCCESS},
                      // Only the dead one's side counts: an ally's kill of an ally scores for
                      // the other side.
                      ClockCase{"AllyKillsAlly", {{3, 2}, {4, 1}}, 1, 1, GameStatu::SUCCESS},
                      ClockCase{"PlayerKilledByAlly", {{0, 1}, {0, 2}}, 0, 2, GameStatu::FAILD}),
    [](const auto& info) { return std::string(info.param.name); });

// A solo match has no clock: it ends when somebody reaches 15 kills, and the player wins when
// his count is the top one at that moment (a tie included).
struct SoloCase {
    const char* name;
    int playerKills;
    int botKills;
    GameStatu result;
};

class SoloEnd : public Deathmatch, public ::testing::WithParamInterface<SoloCase> {};

TEST_P(SoloEnd, FifteenKillsEndASoloMatchAndATopTieIsAWin) {
    const SoloCase& k = GetParam();
    GameController* c = Started(false);
    // Longer than the 90 s after which a team match would have ended.
    Seconds(120);
    EXPECT_EQ(c->curStatu, GameStatu::INGAME) << "a solo match never ends on time";
    // The time left reads 0 during the whole solo match, so 0 alone does not mean that the match
    // is over.
    EXPECT_EQ(c->GetTimeLeft(), 0);

    // Bot 1 kills bot 2, the player kills bot 3; then the frame ends.
    for (int i = 0; i < k.botKills; ++i) c->OnEnemyDeath(2, 1, 1);
    for (int i = 0; i < k.playerKills; ++i) c->OnEnemyDeath(3, 0, 1);
    EXPECT_EQ(c->team1Kills, k.playerKills);
    // In a solo match team1Kills is the player's own count and team2Kills the highest count of
    // anyone, the player included: 10 against 15 gives 15, and 15 against 14 gives 15 too.
    EXPECT_EQ(c->team2Kills, std::max(k.playerKills, k.botKills));
    // The result is decided in the frame after the deaths, not inside OnEnemyDeath. That is why
    // the bot in TopTie can reach 15 first and the player still draws level, and why a count may
    // pass 15.
    Frames(1);
    EXPECT_EQ(c->curStatu, k.result);
    EXPECT_EQ(c->IsMaxKiller(), k.playerKills >= k.botKills);
}

INSTANTIATE_TEST_SUITE_P(Deathmatch, SoloEnd,
                         ::testing::Values(SoloCase{"PlayerFirst", 15, 14, GameStatu::SUCCESS},
                                           SoloCase{"BotFirst", 10, 15, GameStatu::FAILD},
                                           SoloCase{"TopTie", 15, 15, GameStatu::SUCCESS},
                                           SoloCase{"BotPastPlayer", 14, 16, GameStatu::FAILD}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Deathmatch, SoloMatchStaysInPlayBelowTheKillTarget) {
    GameController* c = Started(false);
    // One kill short of the 15 that end the match.
    for (int i = 0; i < 14; ++i) c->OnEnemyDeath(4, 5, 1);
    Frames(2);
    EXPECT_EQ(c->curStatu, GameStatu::INGAME);
}

TEST_F(Deathmatch, TheWinningSoloKillOfThePlayerStartsBulletTime) {
    GameController* c = Started(false);
    for (int i = 0; i < 14; ++i) c->OnEnemyDeath(2, 0, 1);
    EXPECT_TRUE(bodies->bulletTimes.empty());
    // The match's 15th kill in total, but the bot's first; what matters is the player's own 15th,
    // which follows.
    c->OnEnemyDeath(2, 1, 1);
    EXPECT_TRUE(bodies->bulletTimes.empty()) << "only the player's kill";
    c->OnEnemyDeath(2, 0, 1);
    ASSERT_EQ(bodies->bulletTimes.size(), 1u);
    EXPECT_FLOAT_EQ(bodies->bulletTimes[0], 0.9f);

    // Bullet time slowed the game; the end sequence restores the time scale and the step.
    engine::Time::SetTimeScale(0.35f);
    engine::Time::SetFixedDeltaTime(0.007f);
    Frames(1);
    EXPECT_EQ(c->curStatu, GameStatu::SUCCESS);
    Seconds(2.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(Deathmatch, ADeathWithoutKillerCountsNothingShowsNothingAndTheBotNeverReturns) {
    GameController* c = Started(true);
    const int before = BodiesOf(5);
    // A killer of -1 stands for nobody. Such a death is ignored altogether: no kill, no death
    // count, no message and no respawn.
    c->OnEnemyDeath(5, -1, 0);
    EXPECT_EQ(c->team1Kills + c->team2Kills, 0);
    for (const PlayerData& p : c->all_players) {
        EXPECT_EQ(p.kills, 0);
        EXPECT_EQ(p.deaths, 0);
    }
    EXPECT_TRUE(hud->kills.empty());
    // Twice the 5 s after which a killed bot would return.
    Seconds(10);
    EXPECT_EQ(BodiesOf(5), before);
}

TEST_F(Deathmatch, AKillIsCreditedShownAndTheBotComesBackFiveSecondsLater) {
    GameController* c = Started(true);
    c->OnEnemyDeath(6, 0, 3);
    EXPECT_EQ(c->all_players[6].deaths, 1);
    EXPECT_EQ(c->all_players[0].kills, 1);
    ASSERT_EQ(hud->kills.size(), 1u);
    EXPECT_EQ(hud->kills[0].dier, 6);
    EXPECT_EQ(hud->kills[0].killer, 0);
    EXPECT_EQ(hud->kills[0].type, 3);
    const double died = engine::Time::timeAsDouble();
    // 4.9 s and then 0.2 s more bracket the respawn at 5 s from both sides.
    Seconds(4.9);
    EXPECT_EQ(BodiesOf(6), 1);
    Seconds(0.2);
    ASSERT_EQ(BodiesOf(6), 2);
    const RecordingBodies::Body& back = bodies->bodies.back();
    EXPECT_NEAR(back.madeAt - died, 5.0, 0.02);
    // The player entry must point to the new body, or the scoreboard data would still refer to the
    // dead one.
    EXPECT_EQ(c->all_players[6].characterObj.Get(), back.object.Get());
    EXPECT_EQ(back.object->name, "6");
    // nowObjects holds bots only, so the bot with id 6 has index 5. A returning bot keeps its
    // model.
    EXPECT_EQ(back.model, c->nowObjects[5]);
}

TEST_F(Deathmatch, ThePlayerIsNotRespawnedByHisDeath) {
    GameController* c = Started(true);
    const size_t moves = bodies->playerMoves.size();
    c->OnEnemyDeath(0, 5, 1);
    // One second past the 5 s that bring a bot back. The player returns through RespawnPlayer,
    // which is not called here.
    Seconds(6);
    EXPECT_EQ(bodies->playerMoves.size(), moves);
}

TEST_F(Deathmatch, RespawnsDueAfterTheResultAreDropped) {
    // The bots appear at about 2 s and the match ends at 4 s, so the respawn of bot 5, due at
    // about 7 s, falls after the result.
    GameController* c = Started(true, [](GameController& g) { g.totalGameTime = 4; });
    c->OnEnemyDeath(5, 1, 1);
    c->RespawnPlayer();
    // Taken after the first respawn, which is still allowed in play, so that just the later
    // request is tested.
    const size_t moves = bodies->playerMoves.size();
    Seconds(2.1);
    EXPECT_NE(c->curStatu, GameStatu::INGAME);
    Seconds(4);
    EXPECT_EQ(BodiesOf(5), 1) << "the bot came back after the result";
    c->RespawnPlayer();
    EXPECT_EQ(bodies->playerMoves.size(), moves) << "the player respawned after the result";
    // Deaths after the result still count.
    c->OnEnemyDeath(4, 0, 1);
    EXPECT_EQ(c->all_players[0].kills, 1);
}

TEST_F(Deathmatch, ARespawnedPlayerIsProtectedForThreeSeconds) {
    GameController* c = Started(true);
    // Stands for the dead player, whose object the respawn must switch on again.
    playerObject->SetActive(false);
    const double asked = engine::Time::timeAsDouble();
    c->RespawnPlayer();
    ASSERT_FALSE(bodies->playerMoves.empty());
    EXPECT_LT(IndexOf(bodies->playerMoves.back()), 4) << "the player comes back on his side's half";
    Seconds(0.2);
    EXPECT_TRUE(playerObject->activeSelf());
    EXPECT_EQ(bodies->registers, 1);
    EXPECT_EQ(hud->godEffects, 1);
    // Protection starts 0.1 s after the request and lasts 3 s; with the 0.2 s above, 3.4 s have
    // passed by now, enough to record both the switch on and the switch off.
    Seconds(3.2);
    ASSERT_EQ(bodies->godMode.size(), 2u);
    EXPECT_TRUE(bodies->godMode[0].second);
    EXPECT_NEAR(bodies->godMode[0].first - asked, 0.1, 0.02);
    EXPECT_FALSE(bodies->godMode[1].second);
    EXPECT_NEAR(bodies->godMode[1].first - bodies->godMode[0].first, 3.0, 0.02);
}

// Difficulty from the stored level of the mode: from level 6 on, 2.5 a level above 5, at most
// 100; below, the configured bonus.
struct LevelCase {
    int level;
    float health;
};

class Difficulty : public Deathmatch, public ::testing::WithParamInterface<std::tuple<bool, LevelCase>> {};

TEST_P(Difficulty, BotHealthBonusFollowsTheStoredLevelOfTheMode) {
    const auto [team, k] = GetParam();
    ArchiveData& archive = ArchiveData::GetInstance();
    archive.SetMapLevel(team ? ArchiveData::kTeamMode : ArchiveData::kSoloMode, k.level);
    // The other mode's level must not matter.
    archive.SetMapLevel(team ? ArchiveData::kSoloMode : ArchiveData::kTeamMode, 80);
    // Both levels are stored before the controller starts. Level 80 in the other mode would give
    // the cap of 100, so reading the wrong mode shows up in every case below level 45.
    GameController* c = Started(team);
    EXPECT_FLOAT_EQ(c->EnemyHealthAdd(), k.health);
    // The bots alone have bodies here: eight combatants less the player make 7, six less the
    // player make 5.
    ASSERT_EQ(bodies->bodies.size(), team ? 7u : 5u);
    for (const RecordingBodies::Body& b : bodies->bodies) EXPECT_FLOAT_EQ(b.healthAdded, k.health);
}

// Levels 0 and 5 keep the configured 10. From 6 on it is (level - 5) * 2.5: 2.5 at 6, 37.5 at 20,
// 97.5 at 44 and exactly 100 at 45, while 90 would give 212.5 and is held at 100.
INSTANTIATE_TEST_SUITE_P(Deathmatch, Difficulty,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(LevelCase{0, 10}, LevelCase{5, 10},
                                                              LevelCase{6, 2.5f}, LevelCase{20, 37.5f},
                                                              LevelCase{44, 97.5f}, LevelCase{45, 100},
                                                              LevelCase{90, 100})));

TEST_F(Deathmatch, ASceneMayConfigureItsOwnHealthBonusBelowLevelSix) {
    GameController* c = Started(true, [](GameController& g) { g.enemyHealthAdd = 25; });
    EXPECT_FLOAT_EQ(c->EnemyHealthAdd(), 25);
}

// With N = 8 and eight points, the player and bots 1-3 stand on points 0-3, bots 4-7 on 4-7,
// each on a point of its own, and respawns stay on their side's half.
TEST_F(Deathmatch, EightCombatantsOnEightSpawnPointsKeepTheirHalves) {
    // The points are drawn at random, so many seeds are tried to catch a draw that seldom goes
    // wrong.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // The records are shared by all passes, and the counts and indexes below hold only if they
        // start empty.
        bodies->bodies.clear();
        bodies->playerMoves.clear();
        engine::Random::InitState(seed);
        GameController* c = Started(true);
        ASSERT_EQ(bodies->bodies.size(), 7u);
        // IndexOf turns a recorded position back into the number of its spawn point.
        std::set<int> used{IndexOf(bodies->playerMoves.front())};
        EXPECT_LT(*used.begin(), 4);
        for (const RecordingBodies::Body& b : bodies->bodies) {
            const int point = IndexOf(b.position);
            EXPECT_EQ(point < 4, b.shooterId < 4) << "bot " << b.shooterId << " on point " << point;
            used.insert(point);
        }
        // Eight different numbers in the set mean that no point was taken twice.
        EXPECT_EQ(used.size(), 8u) << "two combatants share a spawn point";

        // Every bot dies once. Bot 1 is killed by 4 and the others by 1, so that nobody is his own
        // killer.
        for (int id = 1; id < 8; ++id) c->OnEnemyDeath(id, id == 1 ? 4 : 1, 1);
        Seconds(5.1);
        ASSERT_EQ(bodies->bodies.size(), 14u);
        // The first seven records are the start, the next seven the respawns. These must keep to
        // their half but may share a point.
        for (size_t i = 7; i < 14; ++i)
            EXPECT_EQ(IndexOf(bodies->bodies[i].position) < 4, bodies->bodies[i].shooterId < 4);
        // Removed before the next seed, so that two controllers never run side by side.
        engine::Destroy(&c->gameObject());
        Frames(1);
    }
}

TEST_F(Deathmatch, TooFewSpawnPointsAreRefusedWithTheSceneNamed) {
    Make(true, {}, 1);
    try {
        // The points are checked when the controller starts, so the error comes out of this frame
        // and not out of Make.
        Frames(1);
        FAIL() << "a single spawn point was accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("teamSpawnPosition"), std::string::npos) << e.what();
    }
}

// Bot models are drawn without replacement from the halves the selected character decides.
struct SideCase {
    int firstCharacter;
    std::vector<std::string> allies, enemies;
};

class SideSplit : public Deathmatch, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideSplit, AlliesAndEnemiesComeFromTheHalvesTheCharacterChooses) {
    const SideCase& k = GetParam();
    ArchiveData::GetInstance().SetFirstCharacterIndex(k.firstCharacter);
    GameController* c = Started(true);
    ASSERT_EQ(c->nowObjects.size(), 7u);
    // nowObjects lists the three allies first and then the four enemies. As sets the order of the
    // draw does not matter, and a model drawn twice would leave a set too small.
    std::set<std::string> allies(c->nowObjects.begin(), c->nowObjects.begin() + 3);
    std::set<std::string> enemies(c->nowObjects.begin() + 3, c->nowObjects.end());
    EXPECT_EQ(allies, std::set<std::string>(k.allies.begin(), k.allies.end()));
    EXPECT_EQ(enemies, std::set<std::string>(k.enemies.begin(), k.enemies.end()));
    for (const RecordingBodies::Body& b : bodies->bodies) EXPECT_EQ(b.model, c->nowObjects[b.shooterId - 1]);
}

// Characters 0 and 2 bring the first half of the good models and the second half of the bad ones;
// 3 and 7 bring the opposite halves. The border lies between 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Deathmatch, SideSplit,
    ::testing::Values(SideCase{0, {"Good_0", "Good_1", "Good_2"}, {"Bad_4", "Bad_5", "Bad_6", "Bad_7"}},
                      SideCase{2, {"Good_0", "Good_1", "Good_2"}, {"Bad_4", "Bad_5", "Bad_6", "Bad_7"}},
                      SideCase{3, {"Good_3", "Good_4", "Good_5"}, {"Bad_0", "Bad_1", "Bad_2", "Bad_3"}},
                      SideCase{7, {"Good_3", "Good_4", "Good_5"}, {"Bad_0", "Bad_1", "Bad_2", "Bad_3"}}));

TEST_F(Deathmatch, SoloBotsAreFiveDifferentModels) {
    GameController* c = Started(false);
    EXPECT_EQ(GameConfig::currentPlayerCount, 6);
    std::set<std::string> models(c->nowObjects.begin(), c->nowObjects.end());
    // There are exactly five solo models for five bots, so one repeated model would leave fewer
    // than five in the set.
    EXPECT_EQ(models.size(), 5u);
    EXPECT_EQ(c->all_players.size(), 6u);
}

TEST_F(Deathmatch, TooFewModelsForASideAreRefused) {
    // Four models cannot be split into two halves of three allies.
    Make(true, [](GameController& g) { g.allTeamGoodList = Models("Good_", 4); });
    EXPECT_THROW(Frames(1), engine::ContentError);
}

TEST_F(Deathmatch, BotNamesComeFromTheListOrArePlayerAndTwoNumbers) {
    GameController* c = Make(true);
    const std::set<std::string> list(c->botNameList.begin(), c->botNameList.end());
    // Both numbers lie between 10 and 99, so neither starts with 0.
    const std::regex madeUp("Player[1-9][0-9][1-9][0-9]");
    int fromList = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const std::string name = c->GotRandomName();
        if (list.count(name))
            ++fromList;
        else
            EXPECT_TRUE(std::regex_match(name, madeUp)) << name;
    }
    // A roll above 50 of 0..99 picks from the list: 49 in 100.
    EXPECT_NEAR(fromList / static_cast<double>(draws), 0.49, 0.03);
}

TEST_F(Deathmatch, ScoreboardViewsHoldTheirSideSortedByKills) {
    GameController* c = Make(true);
    Frames(1);
    EXPECT_EQ(c->GetTeam1Info().size(), 1u) << "before the bots exist only the player is listed";
    EXPECT_TRUE(c->GetTeam2Info().empty());
    Seconds(2.1);
    // Bot 2 gets two kills, bots 3 and 7 one each. The order expected is therefore 2 before 3 on
    // the player's side, 7 first among the enemies, and a count of 2 at the top of the list of all
    // eight.
    c->OnEnemyDeath(4, 2, 1);
    c->OnEnemyDeath(5, 2, 1);
    c->OnEnemyDeath(6, 3, 1);
    c->OnEnemyDeath(1, 7, 1);
    const std::vector<PlayerData>& team1 = c->GetTeam1Info();
    ASSERT_EQ(team1.size(), 4u);
    EXPECT_EQ(team1[0].id, 2);
    EXPECT_EQ(team1[1].id, 3);
    for (const PlayerData& p : team1) EXPECT_LT(p.id, 4);
    const std::vector<PlayerData>& team2 = c->GetTeam2Info();
    ASSERT_EQ(team2.size(), 4u);
    EXPECT_EQ(team2[0].id, 7);
    EXPECT_EQ(c->GetSoloInfo().size(), 8u);
    EXPECT_EQ(c->GetSoloInfo()[0].kills, 2);
}

TEST_F(Deathmatch, ThePlayerStartsOnHisHalfAndLooksAlongThePointALittleLater) {
    Make(true);
    Frames(1);
    ASSERT_EQ(bodies->playerMoves.size(), 1u);
    EXPECT_LT(IndexOf(bodies->playerMoves[0]), 4);
    EXPECT_EQ(bodies->looks, 0);
    // Past the moment of the look but far from the 2 s at which the bots come.
    Seconds(0.12);
    EXPECT_EQ(bodies->looks, 1);
    EXPECT_TRUE(bodies->bodies.empty()) << "bots come 2 s after the start";
}

TEST_F(Deathmatch, EnablingTheControllerAnnouncesTheStoredSensitivity) {
    ArchiveData::GetInstance().SetSensivityValue(0.85f);
    float heard = -1;
    struct Listener {
        float* out;
        void On(float v) { *out = v; }
    } listener{&heard};
    EventManager& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    // The value is announced while Make enables the controller, so the listener has to be
    // registered first.
    bus.AddEventListener(EventStringEnum::OnSensitivityValueChanged, &listener, &Listener::On);
    Make(true);
    // Taken off the bus while the listener still exists, because the bus was given the address of
    // a local object.
    bus.RemoveEventListener(EventStringEnum::OnSensitivityValueChanged, &listener, &Listener::On);
    EXPECT_FLOAT_EQ(heard, 0.85f);
}

// The rate prompt opens 0.1 s after every third finished match of the run, unless the player
// rated (or closed it) before or gave a low rating in this run.
struct RateCase {
    const char* name;
    int playTimesBefore;
    int rated;
    bool ratedBad;
    bool prompt;
};

class RateRule : public Deathmatch, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateRule, ThePromptOpensOnEveryThirdFinishedMatch) {
    const RateCase& k = GetParam();
    loadingOnces->playTimes = k.playTimesBefore;
    loadingOnces->alreadyPlayTimes = k.playTimesBefore;
    loadingOnces->isRatedUsBad = k.ratedBad;
    ArchiveData::GetInstance().SetIsRateUsFiveStars(k.rated);
    // A 3 s match, over about a second after the bots appear, keeps the test short; the result
    // sequence then ends within the 10 s allowed below.
    GameController* c = Started(true, [](GameController& g) { g.totalGameTime = 3; });
    Until([&] { return c->finishSequenceDone(); }, 10);
    EXPECT_EQ(loadingOnces->playTimes, k.playTimesBefore + 1);
    EXPECT_EQ(loadingOnces->alreadyPlayTimes, k.playTimesBefore + 1);
    EXPECT_EQ(engine::RatePrompt::Instance().TimesShown(), 0) << "the prompt waits 0.1 s";
    Seconds(0.12);
    EXPECT_EQ(engine::RatePrompt::Instance().TimesShown(), k.prompt ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Deathmatch, RateRule,
                         ::testing::Values(RateCase{"First", 0, 0, false, false},
                                           RateCase{"Third", 2, 0, false, true},
                                           RateCase{"Sixth", 5, 0, false, true},
                                           RateCase{"Fourth", 3, 0, false, false},
                                           RateCase{"AlreadyRated", 2, 1, false, false},
                                           RateCase{"RatedLowThisRun", 2, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer to the prompt and whether it counts as a low rating for the rest of the run.
struct AnswerCase {
    const char* name;
    engine::RatePrompt::Answer answer;
    bool ratedBad;
};

class RateAnswer : public Deathmatch, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RateAnswer, EveryAnswerStoresTheRatedFlagAndALowRatingStopsThePromptForTheRun) {
    const AnswerCase& k = GetParam();
    // Makes the match below the third one, so that the prompt opens.
    loadingOnces->playTimes = 2;
    // The answer is queued before the match, since the prompt opens on its own while time runs.
    engine::RatePrompt::Instance().AnswerNextWith(k.answer);
    Started(true, [](GameController& g) { g.totalGameTime = 3; });
    // The match ends at 3 s, the results follow 5 s later and the prompt 0.1 s after that, at
    // about 8.1 s; with the 2 s spent in Started this reaches about 9 s.
    Seconds(7);
    ASSERT_EQ(engine::RatePrompt::Instance().TimesShown(), 1);
    // Stored as 1 for five stars, two stars and closing alike, so the flag says that the prompt
    // was dealt with, not how.
    EXPECT_EQ(ArchiveData::GetInstance().GetIsRateUsFiveStars(), 1);
    EXPECT_EQ(loadingOnces->isRatedUsBad, k.ratedBad);
}

INSTANTIATE_TEST_SUITE_P(
    Deathmatch, RateAnswer,
    ::testing::Values(AnswerCase{"FiveStars", engine::RatePrompt::AnswerForStars(5), false},
                      AnswerCase{"TwoStars", engine::RatePrompt::AnswerForStars(2), true},
                      AnswerCase{"Closed", {engine::RatePrompt::Choice::Closed, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The map's music starts with its scene: a profile with music switched off keeps it silent from
// the first frame, not only after the switch is touched again.
TEST_F(Deathmatch, TheMapMusicFollowsTheStoredSwitchFromTheStart) {
    // The audio service has to exist before the controllers below are enabled.
    engine::GameObject* audio = engine::Instantiate("templates/services/AudioManager");
    ASSERT_NE(AudioManager::instance, nullptr);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "music on" : "music off");
        ArchiveData::GetInstance().SetMusicIsOn(on);
        engine::GameObject* source = scene().CreateGameObject(on ? "MusicOn" : "MusicOff");
        auto* music = source->AddComponent<engine::AudioSource>();
        // Set to the opposite of what is expected, so the check passes only if the controller
        // changes it.
        music->mute = on;
        GameController* c = Make(true, [music](GameController& g) { g.bgMusicSource = music; });
        // Read straight after Make, before any frame has run.
        EXPECT_EQ(music->mute, !on);
        c->gameObject().SetActive(false);
    }
    world.Destroy(audio);
}
