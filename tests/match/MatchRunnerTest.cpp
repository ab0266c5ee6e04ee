/*
 * Plays whole matches through MatchRunner, headless and as fast as they can be stepped, and checks
 * the report and its JSON. The MatchRun fixture puts a temporary asset folder with its own "Demo
 * 4" scene in front of the game's assets, so mission tests run on a small known yard while team
 * and solo tests use the game's maps. Play builds a fresh profile and world for each match, which
 * is what makes two runs with one seed comparable. Further tests cover refusals: scenes that lack
 * part of their match fail in Begin with a ContentError, and unsuitable options are answered by
 * Check before any world exists.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "frontend/services/ServicesTestSupport.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/MatchRunner.h"
#include "profile/GameConst.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A small zombie mission of our own, "Demo 4" in a folder searched before the game's assets: a
// walled yard, the player in one corner, five enemy points in the others whose waypoint groups
// lead toward him, and the match (the player and the mission controller; no UI, as nobody looks).
const char* kMissionScene = R"({
  "name": "Demo 4",
  "objects": [
    {"name": "Geometry", "components": [{"type": "MapGeometry", "pieces": [
      {"position": [0, -1, 0], "size": [40, 2, 40], "color": "#808080"},
      {"position": [0, 1.5, 20.25], "size": [41, 3, 0.5], "color": "#606060"},
      {"position": [0, 1.5, -20.25], "size": [41, 3, 0.5], "color": "#606060"},
      {"position": [20.25, 1.5, 0], "size": [0.5, 3, 41], "color": "#606060"},
      {"position": [-20.25, 1.5, 0], "size": [0.5, 3, 41], "color": "#606060"},
      {"position": [0, 1, 0], "size": [4, 2, 4], "color": "#a04040"}]}]},
    {"name": "Spawns", "children": [
      {"name": "Player", "children": [{"name": "P0", "position": [-15, 0, -15]}]},
      {"name": "Enemy", "children": [
        {"name": "E0", "position": [15, 0, 15], "children": [{"name": "Waypoints", "children": [
          {"name": "W0", "position": [0, 0, -20]}, {"name": "W1", "position": [-25, 0, -28]}]}]},
        {"name": "E1", "position": [-15, 0, 15], "children": [{"name": "Waypoints", "children": [
          {"name": "W0", "position": [0, 0, -26]}]}]},
        {"name": "E2", "position": [15, 0, -15], "children": [{"name": "Waypoints", "children": [
          {"name": "W0", "position": [-26, 0, 0]}]}]},
        {"name": "E3", "position": [0, 0, 15], "children": [{"name": "Waypoints", "children": [
          {"name": "W0", "position": [-14, 0, -26]}]}]},
        {"name": "E4", "position": [15, 0, 0], "children": [{"name": "Waypoints", "children": [
          {"name": "W0", "position": [-26, 0, -14]}]}]}]}]},
    {"name": "Map Info", "components": [{"type": "MapInfo", "kind": "mission",
      "playerSpawnPoints": "Spawns/Player", "enemySpawnPoints": "Spawns/Enemy",
      "enemiesObjects": ["templates/zombies/Zombie_0", "templates/zombies/Zombie_1"], "isZombieMode": true}]}@MATCH@
  ]
})";

// Begins with a comma because it is spliced in right after the last map object; an empty
// replacement therefore still leaves valid JSON. The player's position is that of spawn point P0.
const char* kMatchRoots = R"(,
    {"template": "templates/player/MatchPlayer", "name": "Player", "position": [-15, 0, -15]},
    {"name": "Match", "components": [{"type": "GameControllerNormalMode", "m_Player": "Player"},
                                     {"type": "GameManager"}]})";

std::string MissionScene(const std::string& matchRoots = kMatchRoots) {
    std::string scene = kMissionScene;
    // 7 is the length of the "@MATCH@" marker, which must be present in the scene text: find's
    // result is used unchecked.
    scene.replace(scene.find("@MATCH@"), 7, matchRoots);
    return scene;
}

class MatchRun : public ::testing::Test {
protected:
    MatchRun() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folders.
        own_ = std::filesystem::path(::testing::TempDir()) /
               ("match-run-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(own_ / "scenes");
        std::ofstream(own_ / "scenes" / "Demo 4.json") << MissionScene();
        // The temporary folder is the root and the source assets are added as an overlay, so the
        // scene written above is found first and everything else still comes from the game.
        engine::Resources::SetRoot(own_);
        engine::Resources::ClearOverlays();
        // Added by hand because the root, which normally is this folder, now points elsewhere.
        engine::Resources::AddOverlay(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
    }
    ~MatchRun() override {
        // Puts the process-wide resource setup back and empties the cache before the folder is
        // deleted, so that later tests cannot be served this fixture's scene.
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
        std::filesystem::remove_all(own_);
    }

    struct Outcome {
        MatchRunner::Report report;
        std::string json;
        // True when the runner stopped at its cap instead of at a result; tests assert it is false
        // before trusting the report.
        bool capped = false;
    };
    // One whole match in a fresh world and a fresh profile.
    static Outcome Play(const MatchOptions& options, uint32_t seed) {
        // The profile is declared before the world so that it outlives it, and the seed is set
        // before the world exists so that draws made during set-up repeat too.
        services_test::FreshProfile profile;
        engine::Random::InitState(seed);
        engine::World world;
        world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        // Null output lets sounds be played without an audio device.
        world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        world.AddSystem(std::make_unique<engine::SceneManager>());
        MatchRunner runner(options);
        runner.Begin(world);
        // Steps at least once after Begin, then until the runner says it has finished.
        do world.Step(kFrame);
        while (!runner.Finished());
        // The report is made while the world still exists; the empty braces leave json to be
        // filled from that same report.
        Outcome out{runner.MakeReport(), {}, runner.HitCap()};
        out.json = MatchRunner::ToJson(out.report);
        return out;
    }
    void WriteMission(const std::string& text) {
        std::ofstream(own_ / "scenes" / "Demo 4.json") << text;
        // Without this, a copy of the scene loaded earlier could be used in place of the new text.
        engine::Resources::ClearCache();
    }
    static MatchOptions Options(const char* mode, const char* map, int level = 0) {
        MatchOptions o;
        o.mode = mode;
        o.map = map;
        o.level = level;
        return o;
    }

private:
    std::filesystem::path own_;
};

TEST_F(MatchRun, ATeamMatchRunsItsClockAndTheSameSeedPlaysItAgainExactly) {
    MatchOptions options = Options("team", "level1", 7);
    // A short clock keeps the test quick and fixes the duration expected below.
    options.totalGameTime = 25;
    // Kills in the end sequence still count after the result is decided: this seed has none.
    const Outcome first = Play(options, 12);
    ASSERT_FALSE(first.capped);
    const MatchRunner::Report& r = first.report;
    EXPECT_TRUE(r.result == "win" || r.result == "lose") << r.result;
    // A tie counts as a win for the player's side, hence >= and not >.
    EXPECT_EQ(r.result == "win", r.team1Kills >= r.team2Kills);
    // The clock, then 2 s + 3 s of the end sequence.
    EXPECT_NEAR(r.duration, 25 + 5, 0.05);
    ASSERT_EQ(r.players.size(), 8u);
    int deathsOfSide2 = 0;
    for (const MatchRunner::Player& p : r.players)
        if (p.id >= 4) deathsOfSide2 += p.deaths;
    EXPECT_EQ(r.team1Kills, deathsOfSide2);
    EXPECT_FALSE(r.mission);

    const Outcome again = Play(options, 12);
    // Comparing the full JSON covers every reported field at once; state leaking from the first
    // match into the second would show up here.
    EXPECT_EQ(again.json, first.json);

    nlohmann::json j = nlohmann::json::parse(first.json);
    for (const char* key : {"mode", "map", "level", "result", "duration", "team1Kills", "team2Kills",
                            "players", "mission", "stats"})
        EXPECT_TRUE(j.contains(key)) << key;
    // Together with the ten names above, this makes the key set exact: a key added to the report
    // has to be added to the list as well.
    EXPECT_EQ(j.size(), 10u);
    EXPECT_EQ(j["mode"], "team");
    EXPECT_EQ(j["level"], 7);
    // The mission part is optional in the report and is written as null, not left out, for other
    // modes.
    EXPECT_TRUE(j["mission"].is_null());
    EXPECT_EQ(j["players"][0].size(), 4u);
    EXPECT_EQ(j["stats"].size(), 3u);
    for (const char* key : {"botKills", "minBotTravel", "offMeshEvents"})
        EXPECT_TRUE(j["stats"].contains(key)) << key;
}

TEST_F(MatchRun, ASoloMatchEndsWhenSomebodyReachesFifteenKills) {
    const Outcome o = Play(Options("solo", "level6"), 1);
    ASSERT_FALSE(o.capped);
    const MatchRunner::Report& r = o.report;
    ASSERT_EQ(r.players.size(), 6u);
    int top = 0;
    for (const MatchRunner::Player& p : r.players) top = std::max(top, p.kills);
    EXPECT_GE(top, 15);
    // In this solo match team2Kills carries the winning bot's score rather than a team's total.
    EXPECT_EQ(r.team2Kills, top);
    // The idle player kills nobody, so a bot wins.
    EXPECT_EQ(r.result, "lose");
    EXPECT_GT(r.duration, 5);
}

TEST_F(MatchRun, AnIdlePlayerLosesAZombieMissionAndTheSameSeedPlaysItAgain) {
    // NormalMap2 is played in the scene "Demo 4", so this runs in the yard written by the fixture.
    const Outcome first = Play(Options("mission", "NormalMap2", 3), 5);
    ASSERT_FALSE(first.capped);
    const MatchRunner::Report& r = first.report;
    EXPECT_EQ(r.result, "lose");
    ASSERT_TRUE(r.mission);
    EXPECT_TRUE(r.mission->zombies);
    // The next three values are what level 3 yields; a change to the level rules has to be carried
    // over here.
    EXPECT_EQ(r.mission->enemiesCount, 7);
    EXPECT_EQ(r.mission->eachPerEnemy, 4);
    EXPECT_FLOAT_EQ(r.mission->enemyHealthAdd, 15);
    EXPECT_GE(r.mission->enemyGenerated, 4);
    // The player's death is the one kill on the bots' side, which is also why the match is lost.
    EXPECT_EQ(r.stats.botKills, 1) << "the zombies killed the player";
    EXPECT_EQ(r.stats.offMeshEvents, 0);
    // Missions report no rows per player; their figures are in the mission part instead.
    EXPECT_TRUE(r.players.empty());

    const Outcome again = Play(Options("mission", "NormalMap2", 3), 5);
    EXPECT_EQ(again.json, first.json);
    // Read after both runs, since GameConst is a singleton that outlasts the worlds made by Play.
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, 3) << "a loss does not advance the level";
}

// The match comes with its scene: a map scene that holds only the map runs no match.
TEST_F(MatchRun, AMapSceneWithoutItsMatchIsRefusedNamingTheSceneAndWhatItLacks) {
    struct Case {
        const char* name;
        std::string scene;
        // Part of the error text; the first two cases include the scene's name, so an author can
        // tell which file to mend.
        const char* says;
    };
    // From nothing at all, to the right controller with no m_Player, to a controller of the wrong
    // type, which is refused just as if there were none.
    const std::vector<Case> cases = {
        {"the map alone", MissionScene(""),
         "scene 'Demo 4': no GameControllerNormalMode for a mission match"},
        {"a controller without a player",
         MissionScene(R"(, {"name": "Match", "components": [{"type": "GameControllerNormalMode"}]})"),
         "scene 'Demo 4': no player"},
        {"a deathmatch controller on a mission map",
         MissionScene(R"(, {"name": "Match", "components": [{"type": "GameController"}]})"),
         "no GameControllerNormalMode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMission(c.scene);
        // A new profile and world for each case, so a refused match leaves nothing behind for the
        // next one.
        services_test::FreshProfile profile;
        engine::World world;
        world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        world.AddSystem(std::make_unique<engine::SceneManager>());
        MatchRunner runner(Options("mission", "NormalMap2"));
        // Caught by hand rather than with EXPECT_THROW because the message matters too. An
        // exception of another type is not caught here and fails the test.
        try {
            runner.Begin(world);
            ADD_FAILURE() << "the match ran";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Options the command refuses before anything runs.
struct BadOptions {
    const char* mode;
    const char* map;
    const char* says;
};

// Needs no world or assets of its own, as Check works from the options alone.
class MatchCheck : public ::testing::TestWithParam<BadOptions> {};

TEST_P(MatchCheck, MapsOfAnotherModeOrUnknownNamesAreRefusedWithTheChoices) {
    MatchOptions o;
    o.mode = GetParam().mode;
    o.map = GetParam().map;
    const std::string problem = MatchRunner::Check(o);
    // Looks for a fragment, so the wording around the listed choices may change freely.
    EXPECT_NE(problem.find(GetParam().says), std::string::npos) << problem;
}

// level1 is among the team maps listed in the second row, yet the third row refuses it for solo: a
// map has to fit the mode, not merely exist.
INSTANTIATE_TEST_SUITE_P(MatchRunner, MatchCheck,
                         ::testing::Values(BadOptions{"team", "", "--match needs --map"},
                                           BadOptions{"team", "level5", "level1, level2, level3, level4"},
                                           BadOptions{"solo", "level1", "is not a solo map"},
                                           BadOptions{"mission", "level3", "NormalMap0"},
                                           BadOptions{"team", "Demo 1", "no map is called 'Demo 1'"}));

TEST(MatchRunner, MatchOptionsWithoutAMatchAreRefused) {
    MatchOptions o;
    // A match-related option without a mode is an error, whereas options left entirely at their
    // defaults pass, which Check reports as an empty string.
    o.json = true;
    EXPECT_NE(MatchRunner::Check(o).find("go with --match"), std::string::npos);
    EXPECT_TRUE(MatchRunner::Check(MatchOptions{}).empty());
}

}  // namespace
