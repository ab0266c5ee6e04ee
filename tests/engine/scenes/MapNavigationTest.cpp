#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MapFixture.h"
#include "engine/ai/NavMesh.h"
#include "engine/ai/NavMeshCache.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scenes/MapNavigation.h"
#include "match/MapInfo.h"

namespace {

// "Demo 10" -> "Demo10": test names have no spaces.
std::string MapTestName(const ::testing::TestParamInfo<const char*>& info) {
    std::string n = info.param;
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    return n;
}

class MapNavigationTest : public SceneFixture {
protected:
    // A 30 x 30 m floor with the given extra pieces, plus `extraObjects` as scene roots.
    engine::NavMesh& Build(const std::string& pieces, const std::string& extraObjects = "") {
        const std::string scene = R"({"name": "Nav Test", "objects": [
            {"name": "Geometry", "components": [{"type": "MapGeometry", "pieces": [
              {"position": [0, -1, 0], "size": [30, 2, 30], "color": "#808080"})" +
                                  pieces + R"(]}]})" + extraObjects + "]}";
        WriteAsset("scenes/Nav Test.json", scene);
        engine::Scene& s = scenes->LoadSceneNow("Nav Test");
        return engine::MapNavigation::Load("Nav Test", s);
    }
    static bool Walkable(engine::NavMesh& mesh, float x, float y, float z) {
        auto h = mesh.SamplePosition({x, y, z}, 0.3f);
        // The mesh follows surfaces within a few voxels of height.
        return h && std::abs(h->y - y) < 0.4f;
    }
};

TEST_F(MapNavigationTest, ATallRampIsWalkableOnItsSlopeAndSolidUnderIt) {
    // Rises from z = -6 to z = 6, 5 m high at the back.
    engine::NavMesh& mesh =
        Build(R"(, {"shape": "Ramp", "position": [0, 2.5, 0], "size": [4, 5, 12], "color": "#a0a0a0"})");
    EXPECT_TRUE(Walkable(mesh, 0, 2.5f, 0)) << "the middle of the slope";
    EXPECT_TRUE(Walkable(mesh, 0, 4.7f, 5.3f)) << "near the top";
    // Under the high end a hollow wedge would leave 4 m of headroom over the floor.
    EXPECT_FALSE(Walkable(mesh, 0, 0, 4)) << "the floor inside the ramp";
    EXPECT_TRUE(Walkable(mesh, 5, 0, 4)) << "the floor beside it";
}

TEST_F(MapNavigationTest, WaterIsAHoleAndNonSolidScenerySpansNothing) {
    engine::NavMesh& mesh = Build(R"(,
        {"shape": "Water", "position": [8, -1, 8], "size": [6, 2, 6], "color": "#2e6f7cb0"},
        {"position": [-8, 1, -8], "size": [4, 2, 4], "color": "#606060", "solid": false})");
    EXPECT_FALSE(Walkable(mesh, 8, -2, 8)) << "the basin's floor";
    EXPECT_TRUE(Walkable(mesh, -8, 0, -8)) << "under scenery that is only drawn";
}

TEST_F(MapNavigationTest, StaticPropsBlockAndMovingBodiesOrTriggersDoNot) {
    engine::NavMesh& mesh = Build("", R"(,
        {"name": "Crate", "position": [-6, 0, 0], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3]}]},
        {"name": "Ball", "position": [6, 0, 0], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3]},
                                                               {"type": "Rigidbody", "mass": 5}]},
        {"name": "Pickup", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}]})");
    EXPECT_FALSE(Walkable(mesh, -6, 0, 0)) << "the floor under a crate";
    EXPECT_TRUE(Walkable(mesh, 6, 0, 0)) << "a body that moves is not part of the map";
    EXPECT_TRUE(Walkable(mesh, 0, 0, 6)) << "a trigger";
}

// The mesh comes with the map's scene: loading it is enough, whether a match runs on it or the
// map is only shown, and readying the scene for a match afterwards builds and places nothing.
class MapLoadNavigation : public SceneFixture {
protected:
    MapLoadNavigation() { engine::NavigationSystem::Get().SetCache(cache); }
    void WriteMap(const std::string& name, bool navigation) {
        WriteAsset("scenes/" + name + ".json", R"({"name": ")" + name + R"(", "objects": [
            {"name": "Geometry", "components": [{"type": "MapGeometry", "navigation": )" +
                                                   (navigation ? "true" : "false") + R"(, "pieces": [
              {"position": [0, -1, 0], "size": [30, 2, 30], "color": "#808080"}]}]}]})");
    }
    engine::NavMeshCache cache;
};

TEST_F(MapLoadNavigation, LoadingAMapSceneMakesItsMeshCurrentAndALaterLoadTakesItFromTheCache) {
    WriteMap("Yard", true);
    WriteMap("Backdrop", false);
    engine::NavigationSystem& navigation = engine::NavigationSystem::Get();
    scenes->LoadSceneNow("Yard");
    ASSERT_NE(navigation.navMesh(), nullptr);
    EXPECT_EQ(navigation.navMeshName(), "Yard");
    EXPECT_TRUE(navigation.navMesh()->SamplePosition({3, 0, 3}, 0.3f));
    EXPECT_EQ(cache.builds(), 1);

    scenes->LoadSceneNow("Backdrop");
    EXPECT_EQ(navigation.navMesh(), nullptr) << "scenery that asks for no mesh gets none";

    scenes->LoadSceneNow("Yard");
    ASSERT_NE(navigation.navMesh(), nullptr);
    EXPECT_EQ(cache.builds(), 1);
    EXPECT_EQ(cache.hits(), 1);
}

TEST_F(MapLoadNavigation, ReadyingALoadedMapAgainBuildsAndPlacesNothing) {
    WriteMap("Yard", true);
    engine::Scene& s = scenes->LoadSceneNow("Yard");
    engine::NavigationSystem& navigation = engine::NavigationSystem::Get();
    engine::NavMesh* loaded = navigation.navMesh();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(&engine::MapNavigation::Load("Yard", s), loaded);
    EXPECT_EQ(cache.builds(), 1);
    EXPECT_EQ(cache.hits(), 0) << "not even looked up again";
}

TEST_F(MapLoadNavigation, AMapWhoseGeometryGivesNoMeshIsRefusedWithItsFile) {
    WriteAsset("scenes/Void.json", R"({"name": "Void", "objects": [
        {"name": "Geometry", "components": [{"type": "MapGeometry", "pieces": [
          {"shape": "Water", "position": [0, -1, 0], "size": [6, 2, 6], "color": "#2e6f7cb0", "floor": false}]}]}]})");
    try {
        scenes->LoadSceneNow("Void");
        FAIL() << "a map nobody can walk on loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Void.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("navigation mesh"), std::string::npos) << e.what();
    }
}

// Every spawn point of every deathmatch map stands on the map's main walkable area, so every
// bot can reach every other.
class DeathmatchMapNavigation : public MapFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeathmatchMapNavigation, EverySpawnPointIsOnTheMainIslandOfTheMesh) {
    engine::Scene& s = scenes->LoadSceneNow(GetParam());
    engine::NavMesh& mesh = engine::MapNavigation::Load(GetParam(), s);
    MapInfo* info = MapInfo::Current();
    ASSERT_NE(info, nullptr);
    const engine::Vector3 first = info->teamSpawnPoints.front()->GetPosition();
    const int island = mesh.IslandAt(first);
    ASSERT_GE(island, 0);
    for (const auto* list : {&info->teamSpawnPoints, &info->soloSpawnPoints})
        for (engine::Transform* t : *list) {
            const engine::Vector3 p = t->GetPosition();
            EXPECT_EQ(mesh.IslandAt(p), island) << t->gameObject().name << " at " << p.x << ", " << p.z;
            EXPECT_EQ(mesh.FindPath(first, p).status, engine::NavPathStatus::Complete)
                << t->gameObject().name;
        }
}

INSTANTIATE_TEST_SUITE_P(Maps, DeathmatchMapNavigation,
                         ::testing::Values("Demo 1", "Demo 2", "Demo 3", "Demo 10"), MapTestName);

// Every enemy of every mission map stands on the navigation mesh where it appears, and a zombie,
// which only fights in reach of its claws, can walk from there, and along its waypoints, to
// every place the player may start: a crypt shut by a narrow door leaves its zombie standing in
// it for the whole mission. (A soldier may hold a wall-walk of its own: it fights by sight.)
class MissionMapNavigation : public MapFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissionMapNavigation, EveryEnemyStandsOnTheMeshAndEveryZombieReachesThePlayer) {
    engine::Scene& s = scenes->LoadSceneNow(GetParam());
    engine::NavMesh& mesh = engine::MapNavigation::Load(GetParam(), s);
    MapInfo* info = MapInfo::Current();
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->playerSpawnPoints.empty());
    const int island = mesh.IslandAt(info->playerSpawnPoints.front()->GetPosition());
    ASSERT_GE(island, 0);
    auto where = [](engine::Transform* t) {
        const engine::Vector3 p = t->GetPosition();
        return t->gameObject().name + " at " + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
               std::to_string(p.z);
    };
    for (engine::Transform* t : info->playerSpawnPoints)
        EXPECT_EQ(mesh.IslandAt(t->GetPosition()), island) << where(t);
    const bool zombies = info->isZombieMode;
    for (size_t i = 0; i < info->enemySpawnPoints.size(); ++i) {
        engine::Transform* spawn = info->enemySpawnPoints[i];
        const int at = mesh.IslandAt(spawn->GetPosition());
        EXPECT_GE(at, 0) << where(spawn) << " is off the mesh";
        if (!zombies) continue;
        EXPECT_EQ(at, island) << where(spawn);
        for (engine::Transform* w : info->EnemyWaypoints(i))
            EXPECT_EQ(mesh.IslandAt(w->GetPosition()), island) << where(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, MissionMapNavigation,
                         ::testing::Values("Demo 4", "Demo 5", "Demo 6", "Demo 7", "Demo 8", "Demo 9",
                                           "Demo 11"),
                         MapTestName);

// Nobody swims: whoever falls into a basin he can reach finds a way up out of it, on the same
// walkable area as the place the match starts. Without one a mission could never end.
class BasinExits : public MapFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BasinExits, EveryBasinThePlayerCanFallIntoHasAWayOut) {
    engine::Scene& s = scenes->LoadSceneNow(GetParam());
    engine::NavMesh& mesh = engine::MapNavigation::Load(GetParam(), s);
    MapInfo* info = MapInfo::Current();
    ASSERT_NE(info, nullptr);
    const auto& starts = info->playerSpawnPoints.empty() ? info->teamSpawnPoints : info->playerSpawnPoints;
    ASSERT_FALSE(starts.empty());
    const int home = mesh.IslandAt(starts.front()->GetPosition());
    ASSERT_GE(home, 0);
    for (engine::GameObject* basin : engine::GameObject::FindGameObjectsWithTag("Water")) {
        SCOPED_TRACE(basin->name);
        auto* box = basin->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const engine::Vector3 size = box->size(), centre = basin->transform().GetPosition();
        const float top = centre.y + size.y / 2, bottom = centre.y - size.y / 2;
        // Can he get to its edge at all? Walk round it just outside.
        bool reachable = false;
        for (int k = 0; k < 64 && !reachable; ++k) {
            const float a = static_cast<float>(k) / 64 * 6.2832f;
            const engine::Vector3 edge(centre.x + std::cos(a) * (size.x / 2 + 1.2f), top + 4,
                                       centre.z + std::sin(a) * (size.z / 2 + 1.2f));
            const std::optional<float> h = mesh.HeightAt(edge);
            reachable = h && mesh.IslandAt({edge.x, *h, edge.z}) == home;
        }
        if (!reachable) continue;
        const engine::Vector3 floor(centre.x, bottom + 0.1f, centre.z);
        EXPECT_FALSE(mesh.IsOnMesh(floor, 0.3f)) << "the floor itself is not walked on purpose";
        const std::optional<engine::Vector3> way =
            mesh.NearestOnLevel(floor, std::hypot(size.x, size.z) / 2, 1.5f);
        ASSERT_TRUE(way.has_value()) << "nothing leads up from the floor";
        EXPECT_EQ(mesh.IslandAt(*way), home)
            << "the way up at " << way->x << ", " << way->z << " leads elsewhere";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, BasinExits,
                         ::testing::Values("Demo 1", "Demo 2", "Demo 3", "Demo 10", "Demo 4", "Demo 5",
                                           "Demo 6", "Demo 7", "Demo 8", "Demo 9", "Demo 11"),
                         MapTestName);

}  // namespace
