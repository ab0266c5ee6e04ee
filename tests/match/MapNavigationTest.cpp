/*
 * Builds navigation meshes from scenes and probes them for places where a bot can stand. The first
 * tests write a small scene with one floor and a few extra pieces, load it and ask Walkable about
 * chosen points. The parameterized test loads the deathmatch maps instead and checks that their
 * spawn points are connected. In both cases the scene has to be loaded before MapNavigation::Load,
 * which takes it as its source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ai/NavMesh.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "match/MapInfo.h"
#include "match/MapNavigation.h"
#include "scenes/SceneFixture.h"

namespace {

class MapNavigationTest : public SceneFixture {
protected:
    // A 30 x 30 m floor with the given extra pieces, plus `extraObjects` as scene roots.
    engine::NavMesh& Build(const std::string& pieces, const std::string& extraObjects = "") {
        // The floor slab is 2 m thick and centred at y = -1, so its top lies at y = 0, the height
        // most probes use. Both arguments are spliced into JSON arrays after an existing element,
        // so a non-empty one must start with a comma.
        const std::string scene = R"({"name": "Nav Test", "objects": [
            {"name": "Geometry", "components": [{"type": "MapGeometry", "pieces": [
              {"position": [0, -1, 0], "size": [30, 2, 30], "color": "#808080"})" +
                                  pieces + R"(]}]})" + extraObjects + "]}";
        WriteAsset("scenes/Nav Test.json", scene);
        engine::Scene& s = scenes->LoadSceneNow("Nav Test");
        return MapNavigation::Load("Nav Test " + std::to_string(++builds_), s);
    }
    // Finding a mesh point is not enough, as it may belong to another surface. Under the ramp at z
    // = 4 the slope is about 4.2 m up, so a hit there is rejected for a probe at y = 0.
    static bool Walkable(engine::NavMesh& mesh, float x, float y, float z) {
        auto h = mesh.SamplePosition({x, y, z}, 0.3f);
        // The mesh follows surfaces within a few voxels of height.
        return h && std::abs(h->y - y) < 0.4f;
    }
    int builds_ = 0;
};

TEST_F(MapNavigationTest, ATallRampIsWalkableOnItsSlopeAndSolidUnderIt) {
    // Rises from z = -6 to z = 6, 5 m high at the back.
    engine::NavMesh& mesh =
        Build(R"(, {"shape": "Ramp", "position": [0, 2.5, 0], "size": [4, 5, 12], "color": "#a0a0a0"})");
    // The slope climbs 5 m over 12 m, so its height is (z + 6) * 5 / 12: 2.5 at z = 0 and about
    // 4.7 at z = 5.3.
    EXPECT_TRUE(Walkable(mesh, 0, 2.5f, 0)) << "the middle of the slope";
    EXPECT_TRUE(Walkable(mesh, 0, 4.7f, 5.3f)) << "near the top";
    // Under the high end a hollow wedge would leave 4 m of headroom over the floor.
    EXPECT_FALSE(Walkable(mesh, 0, 0, 4)) << "the floor inside the ramp";
    EXPECT_TRUE(Walkable(mesh, 5, 0, 4)) << "the floor beside it";
}

TEST_F(MapNavigationTest, WaterIsAHoleAndNonSolidScenerySpansNothing) {
    // The water box reaches from y = -2 to y = 0, so the probe at -2 is at its bottom. The
    // undrawn-on-mesh block stands on the floor from y = 0 to 2, and the probe is at the centre of
    // its base.
    engine::NavMesh& mesh = Build(R"(,
        {"shape": "Water", "position": [8, -1, 8], "size": [6, 2, 6], "color": "#2e6f7cb0"},
        {"position": [-8, 1, -8], "size": [4, 2, 4], "color": "#606060", "solid": false})");
    EXPECT_FALSE(Walkable(mesh, 8, -2, 8)) << "the basin's floor";
    EXPECT_TRUE(Walkable(mesh, -8, 0, -8)) << "under scenery that is only drawn";
}

TEST_F(MapNavigationTest, StaticPropsBlockAndMovingBodiesOrTriggersDoNot) {
    // The three colliders have the same size and rest on the floor, so the differing results come
    // from the Rigidbody and the trigger flag alone.
    engine::NavMesh& mesh = Build("", R"(,
        {"name": "Crate", "position": [-6, 0, 0], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3]}]},
        {"name": "Ball", "position": [6, 0, 0], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3]},
                                                               {"type": "Rigidbody", "mass": 5}]},
        {"name": "Pickup", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}]})");
    EXPECT_FALSE(Walkable(mesh, -6, 0, 0)) << "the floor under a crate";
    EXPECT_TRUE(Walkable(mesh, 6, 0, 0)) << "a body that moves is not part of the map";
    EXPECT_TRUE(Walkable(mesh, 0, 0, 6)) << "a trigger";
}

// Every spawn point of every deathmatch map stands on the map's main walkable area, so every
// bot can reach every other.
class DeathmatchMapNavigation : public SceneFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeathmatchMapNavigation, EverySpawnPointIsOnTheMainIslandOfTheMesh) {
    engine::Scene& s = scenes->LoadSceneNow(GetParam());
    engine::NavMesh& mesh = MapNavigation::Load(GetParam(), s);
    EXPECT_LT(mesh.BuildSeconds(), 0.5) << "a build far beyond its budget";
    MapInfo* info = MapInfo::Current();
    ASSERT_NE(info, nullptr);
    const engine::Vector3 first = info->teamSpawnPoints.front()->GetPosition();
    const int island = mesh.IslandAt(first);
    // A negative island would let two points that are both off the mesh compare as equal.
    ASSERT_GE(island, 0);
    for (const auto* list : {&info->teamSpawnPoints, &info->soloSpawnPoints})
        for (engine::Transform* t : *list) {
            const engine::Vector3 p = t->GetPosition();
            EXPECT_EQ(mesh.IslandAt(p), island) << t->gameObject().name << " at " << p.x << ", " << p.z;
            // Paths are tried from the first team spawn alone; sharing its island is what links
            // the other points with one another.
            EXPECT_EQ(mesh.FindPath(first, p).status, engine::NavPathStatus::Complete)
                << t->gameObject().name;
        }
}

INSTANTIATE_TEST_SUITE_P(Maps, DeathmatchMapNavigation,
                         ::testing::Values("Demo 1", "Demo 2", "Demo 3", "Demo 10"), [](const auto& info) {
                             std::string n = info.param;
                             // Test names may not contain spaces, so "Demo 10" becomes "Demo10".
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

}  // namespace
