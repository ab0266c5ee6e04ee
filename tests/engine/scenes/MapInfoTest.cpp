/*
 * Builds small scenes from JSON text and checks what MapInfo and MapZone make of them, with no map
 * files involved. The MapInfo tests go through Build, which sets caller-supplied fields into a
 * fixed tree of spawn points; they then read the component through MapInfo::Current. The broken
 * maps take the same path but must throw ContentError before Build returns. The zone test writes
 * its own scene and looks points up with MapZone::At.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "match/MapInfo.h"
#include "match/MapZone.h"

using namespace engine;
using json = nlohmann::json;

namespace {

class MapInfoTest : public SceneFixture {
protected:
    // Scene roots: "Map Info" with the given MapInfo fields, then spawn groups of points.
    void Build(const std::string& fields) {
        // The fields land straight after a comma and before the closing brace, so they must be at
        // least one JSON member with no trailing comma. E0 has a Waypoints child and E1 has none,
        // which gives the mission test both cases.
        std::string text = R"([
            { "name": "Map Info", "components": [ { "type": "MapInfo", )" +
                           fields + R"( } ] },
            { "name": "Spawns", "children": [
                { "name": "Team", "children": [ { "name": "T0" }, { "name": "T1" }, { "name": "T2" }, { "name": "T3" } ] },
                { "name": "Solo", "children": [ { "name": "S0" }, { "name": "S1" } ] },
                { "name": "Enemy", "children": [
                    { "name": "E0", "position": [5, 0, 5], "children": [
                        { "name": "Waypoints", "children": [ { "name": "W0" }, { "name": "W1" }, { "name": "W2" } ] } ] },
                    { "name": "E1" } ] } ] } ])";
        // The path passed here is only a label for the parsed text, and BrokenMapTest expects
        // error messages to begin with it.
        PrefabLoader::BuildScene(json::parse(text), "scenes/Test.json", world.ActiveScene());
    }
};

}  // namespace

TEST_F(MapInfoTest, SpawnListsComeAsPathsOrAsAGroupsChildrenInOrder) {
    Build(R"("teamSpawnPoints": "Spawns/Team", "soloSpawnPoints": ["Spawns/Solo/S1", "Spawns/Solo/S0"],
             "allTeamGoodList": ["templates/bots/Soldier_Good_0"], "soloObjects": ["templates/bots/Solo_0"])");
    MapInfo* info = MapInfo::Current();
    ASSERT_NE(info, nullptr);
    // The fields name no kind, so this also pins deathmatch as the default.
    EXPECT_TRUE(info->IsDeathmatch());
    ASSERT_EQ(info->teamSpawnPoints.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(info->teamSpawnPoints[i]->gameObject().name, "T" + std::to_string(i));
    ASSERT_EQ(info->soloSpawnPoints.size(), 2u);
    EXPECT_EQ(info->soloSpawnPoints[0]->gameObject().name, "S1") << "a written list keeps its order";
    // Both lists are filled here, and the team list wins.
    EXPECT_EQ(info->FirstSpawnPoint(), info->teamSpawnPoints[0]);
    EXPECT_EQ(info->allTeamGoodList, std::vector<std::string>{"templates/bots/Soldier_Good_0"});
}

TEST_F(MapInfoTest, AMissionsEnemyPointsCarryTheirWaypointGroups) {
    Build(R"("kind": "mission", "playerSpawnPoints": ["Spawns/Solo/S0"], "enemySpawnPoints": "Spawns/Enemy",
             "enemiesObjects": ["templates/zombies/Zombie_0"], "isZombieMode": true)");
    MapInfo* info = MapInfo::Current();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsMission());
    EXPECT_TRUE(info->isZombieMode);
    // The index counts enemy spawn points: 0 is E0, 1 is E1, and 7 lies past the end of the two.
    auto group = info->EnemyWaypoints(0);
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[2]->gameObject().name, "W2");
    EXPECT_TRUE(info->EnemyWaypoints(1).empty()) << "a point without a group";
    EXPECT_TRUE(info->EnemyWaypoints(7).empty()) << "a point that does not exist";
    EXPECT_EQ(info->FirstSpawnPoint()->gameObject().name, "S0");
}

namespace {

// One refused map: label becomes the test's name, so it must be unique and hold no spaces; fields
// goes to Build; message is a part of the expected error text.
struct BrokenMap {
    const char* label;
    const char* fields;
    const char* message;
};

// NoTeamList shows that zero team points are refused although zero is even. EmptyEntry lists two
// entries, so its count is even and the null is what gets it refused.
const BrokenMap kBrokenMaps[] = {
    {"UnknownKind", R"("kind": "capture")", "expected \"deathmatch\" or \"mission\""},
    {"OddTeamList", R"("teamSpawnPoints": ["Spawns/Team/T0", "Spawns/Team/T1", "Spawns/Team/T2"],
                        "soloSpawnPoints": "Spawns/Solo")",
     "even number of team spawn points (one half per side), not 3"},
    {"NoTeamList", R"("soloSpawnPoints": "Spawns/Solo")", "not 0"},
    {"NoSoloPoints", R"("teamSpawnPoints": "Spawns/Team")", "a deathmatch needs solo spawn points"},
    {"MissionWithoutEnemies", R"("kind": "mission", "playerSpawnPoints": "Spawns/Solo")",
     "a mission needs enemy spawn points"},
    {"EmptyEntry", R"("teamSpawnPoints": ["Spawns/Team/T0", null], "soloSpawnPoints": "Spawns/Solo")",
     "a spawn list holds an empty entry"},
};

class BrokenMapTest : public MapInfoTest, public ::testing::WithParamInterface<BrokenMap> {};

}  // namespace

// FAIL only records a failure and returns, so the catch below sees nothing but what Build throws.
TEST_P(BrokenMapTest, IsRefusedWhenItWakesNamingTheFile) {
    try {
        Build(GetParam().fields);
        FAIL() << "a map that no controller can run was accepted";
    } catch (const ContentError& e) {
        std::string what = e.what();
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" check.
        EXPECT_EQ(what.rfind("scenes/Test.json: object 'Map Info'", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(MapInfo, BrokenMapTest, ::testing::ValuesIn(kBrokenMaps),
                         [](const auto& info) { return std::string(info.param.label); });

// The shed lies inside the yard, so at its centre both boxes hold the point and the smaller must
// win. Turned 45 degrees, the shed reaches 2 m along its long side and 1 m across. Both points at
// 11.2 lie about 1.7 m from its centre: within 2 m along, but beyond 1 m across.
TEST_F(MapInfoTest, TheSmallestZoneHoldingAPointNamesIt) {
    std::string text = R"([ { "name": "Zones", "children": [
        { "name": "Yard", "components": [ { "type": "MapZone", "zoneName": "Yard", "color": "#ff0000",
                                             "size": [40, 10, 40] } ] },
        { "name": "Shed", "position": [10, 0, 10], "rotation": [0, 45, 0],
          "components": [ { "type": "MapZone", "zoneName": "Shed", "color": "#00ff00", "size": [4, 10, 2] } ] } ] } ])";
    PrefabLoader::BuildScene(json::parse(text), "scenes/Test.json", world.ActiveScene());
    struct Case {
        Vector3 point;
        const char* zone;
    };
    const Case cases[] = {
        {{0, 0, 0}, "Yard"},         {{10, 0, 10}, "Shed"},
        {{11.2f, 0, 8.8f}, "Shed"},   // along the shed's turned long side
        {{11.2f, 0, 11.2f}, "Yard"},  // across it: outside the shed
        {{0, 6, 0}, nullptr},         // above the yard's box
        {{30, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        MapZone* zone = MapZone::At(c.point);
        if (!c.zone) {
            EXPECT_EQ(zone, nullptr) << c.point.x << ", " << c.point.y << ", " << c.point.z;
            continue;
        }
        ASSERT_NE(zone, nullptr) << c.zone;
        EXPECT_EQ(zone->zoneName, c.zone) << c.point.x << ", " << c.point.z;
    }
    // Six hex digits give no alpha, which then comes out as 1.
    EXPECT_EQ(MapZone::At({10, 0, 10})->color, (Color{0, 1, 0, 1}));
}
