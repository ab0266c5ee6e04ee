/*
 * Loads the map scenes through the scene manager and checks that each deathmatch map is fit to
 * play: spawns, cover, water, props, zones and sound. MapTest runs once per map name; its SetUp
 * loads the scene, runs a frame and keeps the map's MapInfo and MapGeometry for the test bodies.
 * Many checks ask the physics world rather than the scene data, so they depend on the colliders
 * being in place by then. The two tests at the end load scenes themselves, one after another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "engine/scenes/MapGeometry.h"
#include "match/MapInfo.h"
#include "match/MapZone.h"

using namespace engine;

namespace {

// Names must start with "Demo ", since the test names are cut from the sixth character on.
const std::vector<std::string> kDeathmatchMaps = {"Demo 1", "Demo 2", "Demo 3", "Demo 10"};
constexpr int kAll = Physics::kAllLayers;

class MapTest : public MapFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use info and
    // geometry without checking them for null.
    void SetUp() override {
        scenes->LoadSceneNow(GetParam());
        Frames(1);  // colliders and renderers settle
        info = MapInfo::Current();
        ASSERT_NE(info, nullptr);
        GameObject* geometryObject = GameObject::Find("Geometry");
        ASSERT_NE(geometryObject, nullptr);
        geometry = geometryObject->GetComponent<MapGeometry>();
        ASSERT_NE(geometry, nullptr);
    }
    // A path that finds no object gives an empty list, so a loop over it checks nothing; a test
    // that needs the group must also check a count.
    std::vector<GameObject*> ChildrenOf(const std::string& path) {
        std::vector<GameObject*> out;
        if (GameObject* g = GameObject::Find(path))
            for (Transform* t : g->transform().Children()) out.push_back(&t->gameObject());
        return out;
    }
    // The space after the kind is part of the match: "Crate 2" counts as a Crate, while
    // "BreakableCrate 2" or a plain "Crate" does not.
    int CountPlaced(const std::string& group, const std::string& kind) {
        int n = 0;
        for (GameObject* g : ChildrenOf(group))
            if (g->name.rfind(kind + " ", 0) == 0) ++n;
        return n;
    }

    MapInfo* info = nullptr;
    MapGeometry* geometry = nullptr;
};

// Averages the points from index from up to but not including to. The range must not be empty, as
// the sum is divided by its length.
Vector3 Centroid(const std::vector<Transform*>& points, size_t from, size_t to) {
    Vector3 sum(0);
    for (size_t i = from; i < to; ++i) sum += points[i]->GetPosition();
    return sum / static_cast<float>(to - from);
}

}  // namespace

TEST_P(MapTest, IsADeathmatchMapWithTheSpawnsAndModelsTheControllerDrawsFrom) {
    EXPECT_TRUE(info->IsDeathmatch());
    ASSERT_EQ(info->teamSpawnPoints.size(), 8u);
    EXPECT_GE(info->soloSpawnPoints.size(), 6u);
    // A team match draws 3 allies from one half of the good list and 4 enemies from one half of
    // the bad list; a solo match draws 5.
    EXPECT_GE(info->allTeamGoodList.size() / 2, 3u);
    // The halves are whole numbers, so seven models would count as 3 and fail here; the bad list
    // needs at least eight.
    EXPECT_GE(info->allTeamBadList.size() / 2, 4u);
    EXPECT_GE(info->soloObjects.size(), 5u);
    for (const auto* list : {&info->allTeamGoodList, &info->allTeamBadList, &info->soloObjects}) {
        std::set<std::string> distinct(list->begin(), list->end());
        EXPECT_EQ(distinct.size(), list->size()) << "no model twice in a list";
        for (const std::string& path : *list) EXPECT_EQ(path.rfind("templates/bots/", 0), 0u) << path;
    }
}

// Points 0 to 3 are one side and 4 to 7 the other, so the order in which a map lists them matters.
TEST_P(MapTest, EachTeamsHalfOfTheSpawnsFacesTheOtherHalf) {
    const auto& team = info->teamSpawnPoints;
    ASSERT_EQ(team.size(), 8u);
    Vector3 side1 = Centroid(team, 0, 4), side2 = Centroid(team, 4, 8);
    EXPECT_GT(glm::length(side2 - side1), 25) << "the sides start well apart";
    for (size_t i = 0; i < team.size(); ++i) {
        Vector3 other = i < 4 ? side2 : side1;
        Vector3 toOther = other - team[i]->GetPosition();
        // Height is dropped so that a side standing on higher ground does not count as facing
        // away.
        toOther.y = 0;
        Vector3 facing = team[i]->Forward();
        // The dot product of two unit directions is the cosine of the angle between them, so above
        // cos 20 degrees, about 0.94, means within 20 degrees.
        EXPECT_GT(glm::dot(glm::normalize(toOther), facing), std::cos(glm::radians(20.f)))
            << "team point " << i;
    }
}

TEST_P(MapTest, EverySpawnPointStandsOnTheFloorInTheOpen) {
    std::vector<Transform*> points = info->teamSpawnPoints;
    points.insert(points.end(), info->soloSpawnPoints.begin(), info->soloSpawnPoints.end());
    for (Transform* p : points) {
        Vector3 at = p->GetPosition();
        RaycastHit floor;
        // The ray starts 1 m above the point and runs 2 m, so it finds a floor up to 1 m below;
        // the next check then narrows that to 5 cm.
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 1, 0), {0, -1, 0}, floor, 2, kAll, Physics::Q::Ignore))
            << p->gameObject().name << " has no floor";
        EXPECT_NEAR(floor.point.y, at.y, 0.05f) << p->gameObject().name;
        // Three spheres of 0.45 m radius stand in for a body, covering 0.05 m to 1.95 m above the
        // point. The lowest stops short of the point's own height so that the floor is not taken
        // for an obstacle.
        for (float h : {0.5f, 1.0f, 1.5f}) {
            auto touching = Physics::OverlapSphere(at + Vector3(0, h, 0), 0.45f, kAll, Physics::Q::Ignore);
            EXPECT_TRUE(touching.empty())
                << p->gameObject().name << " is inside '" << touching.front()->gameObject().name << "'";
        }
        Bounds space = geometry->WorldBounds();
        EXPECT_TRUE(at.x > space.min.x && at.x < space.max.x && at.z > space.min.z && at.z < space.max.z);
    }
}

TEST_P(MapTest, IsAPlaceFortyToEightyMetresAcross) {
    Bounds space = geometry->WorldBounds();
    for (float extent : {space.size().x, space.size().z}) {
        EXPECT_GE(extent, 40);
        EXPECT_LE(extent, 80);
    }
}

TEST_P(MapTest, ItsStaticGeometryIsOneBoundingVolumeHierarchy) {
    GameObject& obj = geometry->gameObject();
    ASSERT_NE(geometry->collider(), nullptr);
    EXPECT_GT(geometry->collider()->triangleCount(), 500u);
    // A solid piece with a mesh collider of its own is accepted only if its tag or layer differs
    // from the map object's; the rest must share the one mesh.
    for (MeshCollider* c : obj.GetComponentsInChildren<MeshCollider>()) {
        if (c == geometry->collider()) continue;
        EXPECT_TRUE(c->gameObject().tag != obj.tag || c->gameObject().layer() != obj.layer())
            << "only pieces of another tag or layer leave the map's own mesh";
    }
    for (BoxCollider* box : obj.GetComponentsInChildren<BoxCollider>())
        EXPECT_EQ(box->gameObject().tag, "Water") << "the only boxes are water volumes";
}

TEST_P(MapTest, AShotIntoItsWaterMeetsTheSurfaceAndThenTheBottom) {
    std::vector<Collider*> waters;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Water"))
        if (Collider* c = g->GetComponent<Collider>()) waters.push_back(c);
    ASSERT_FALSE(waters.empty()) << "every map has water";
    // What a shot's second ray leaves out once it entered water.
    const int waterLayer = LayerMask::NameToLayer("Water");
    ASSERT_GE(waterLayer, 0);
    // Clearing the water layer's bit lets the second ray pass through the volume it starts on,
    // instead of hitting it again.
    const int liquidMask = kAll & ~LayerMask::Bit(waterLayer);
    for (Collider* water : waters) {
        EXPECT_EQ(water->gameObject().layer(), waterLayer) << water->gameObject().name;
        auto* volume = dynamic_cast<BoxCollider*>(water);
        ASSERT_NE(volume, nullptr);
        // The grid has 5 by 5 points, at fractions from -0.4 to 0.4 of the volume's size. The
        // loops run to 0.41 because repeated adding of 0.2 may end slightly above 0.4 and would
        // lose the last row.
        int open = 0, deep = 0;
        // Shots over a grid across the surface; piers, bridges and the ramps out may cover some of it.
        for (float u = -0.4f; u <= 0.41f; u += 0.2f)
            for (float v = -0.4f; v <= 0.41f; v += 0.2f) {
                // The fraction 0.5 in y is the top face, and TransformPoint carries the place and
                // rotation of the water into the world.
                Vector3 top = water->transform().TransformPoint(volume->size() * Vector3(u, 0.5f, v));
                RaycastHit surface;
                ASSERT_TRUE(Physics::Raycast(top + Vector3(0, 30, 0), {0, -1, 0}, surface, 100, kAll));
                // Something else was hit first, so this spot is covered and counts neither as open
                // nor as deep.
                if (surface.collider != water) continue;
                ++open;
                EXPECT_NEAR(surface.point.y, top.y, 0.01f);
                RaycastHit bottom;
                ASSERT_TRUE(Physics::Raycast(surface.point, {0, -1, 0}, bottom, 20, liquidMask))
                    << "the second ray of a shot finds no bottom in " << water->gameObject().name;
                if (bottom.distance > 1.0f) ++deep;
                EXPECT_NE(bottom.gameObject->tag, "Water");
            }
        EXPECT_GE(open, 10) << "much of " << water->gameObject().name << " lies open to the sky";
        // At least two thirds of the open spots must be over 1 m deep, written without division:
        // 15 open spots need 10 deep ones.
        EXPECT_GE(deep * 3, open * 2) << water->gameObject().name << " is deep but where its ramps lead out";
    }
}

TEST_P(MapTest, HasCoverAtSeveralHeightsAndRampsUp) {
    int low = 0, chest = 0, tall = 0, ramps = 0;
    for (const MapPiece& p : geometry->pieces()) {
        if (!p.solid || !p.visible) continue;
        // Counted before the ground and size filters, so ramps that start higher up or are very
        // long count too.
        if (p.shape == MapPiece::Shape::Ramp) ++ramps;
        // The position is the centre of the piece: one 2 m high at y = 1 has its bottom at 0.
        float bottom = p.position.y - p.size.y / 2, height = p.size.y;
        if (std::abs(bottom) > 0.05f || std::max(p.size.x, p.size.z) > 20)
            continue;  // standing on the ground
        // Each band includes its lower limit and not its upper, so a height falls into one band at
        // most: 1.4 m is chest-high, not low. Anything under 0.6 m counts as no cover.
        if (height >= 0.6f && height < 1.4f) ++low;
        if (height >= 1.4f && height < 2.4f) ++chest;
        if (height >= 2.4f) ++tall;
    }
    EXPECT_GE(low, 4) << "knee-high cover";
    EXPECT_GE(chest, 3) << "chest-high cover";
    EXPECT_GE(tall, 6) << "walls and stacks to hide behind";
    EXPECT_GE(ramps, 3);
}

TEST_P(MapTest, PlacesBarrelsBreakablesAndPickups) {
    EXPECT_GE(CountPlaced("Props", "ExplosiveBarrel"), 4);
    EXPECT_GE(CountPlaced("Props", "BreakableCrate"), 4);
    EXPECT_GE(CountPlaced("Props", "Crate"), 3);
    EXPECT_GE(CountPlaced("Pickups", "RandomPickupSpawner"), 4);
    // The ray starts 5 cm above the object's origin and runs 30 cm, so support may lie up to 25 cm
    // below. It collects all hits because the first may be the object's own collider or a child's,
    // which cannot hold it up.
    for (const char* group : {"Props", "Pickups"})
        for (GameObject* g : ChildrenOf(group)) {
            Vector3 at = g->transform().GetPosition();
            RaycastHit floor;
            bool found = false;
            for (RaycastHit& h :
                 Physics::RaycastAll(at + Vector3(0, 0.05f, 0), {0, -1, 0}, 0.3f, kAll, Physics::Q::Ignore))
                if (&h.collider->gameObject() != g &&
                    !h.collider->gameObject().transform().IsChildOf(&g->transform()))
                    found = true;
            EXPECT_TRUE(found) << g->name << " floats";
        }
}

TEST_P(MapTest, NamesItsZonesForTheMinimap) {
    std::vector<MapZone*> zones = GameObject::FindObjectsOfType<MapZone>();
    EXPECT_GE(zones.size(), 4u);
    std::set<std::string> names;
    for (MapZone* z : zones) names.insert(z->zoneName);
    EXPECT_EQ(names.size(), zones.size()) << "zone names are unique";
    std::vector<Transform*> points = info->teamSpawnPoints;
    points.insert(points.end(), info->soloSpawnPoints.begin(), info->soloSpawnPoints.end());
    // Looked up 1 m above the spawn point, so a zone's box has to reach that height as well as
    // cover the spot.
    for (Transform* p : points)
        EXPECT_NE(MapZone::At(p->GetPosition() + Vector3(0, 1, 0)), nullptr)
            << p->gameObject().name << " lies in no zone";
}

TEST_P(MapTest, PlaysItsAmbienceAndHasTheMatchSoundSources) {
    for (const char* name : {"Sounds/Ambience", "Sounds/Background Music"}) {
        GameObject* g = GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        auto* source = g->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->clip) << name;
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->isPlaying()) << name << " plays as the map starts";
    }
    // The source must exist but stay silent after the load, unlike the two looping ones above.
    GameObject* start = GameObject::Find("Sounds/Start Sound");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(start->GetComponent<AudioSource>()->isPlaying()) << "the controller plays it at match start";
    int spatial = 0;
    for (AudioSource* s : GameObject::FindObjectsOfType<AudioSource>())
        if (s->spatialBlend > 0.5f) ++spatial;
    EXPECT_GE(spatial, 1) << "a sound placed in the map";
}

// Test names may not hold spaces, so "Demo 10" becomes "Demo10".
INSTANTIATE_TEST_SUITE_P(Deathmatch, MapTest, ::testing::ValuesIn(kDeathmatchMaps),
                         [](const auto& info) { return "Demo" + info.param.substr(5); });

// The map scenes as their maps; tests/match/MatchSceneTest loads each whole, with its match.
TEST_F(MapFixture, EverySceneFileLoads) {
    std::vector<std::string> names = SceneManager::SceneNames();
    for (const char* expected : {"Startup", "Start", "Demo 1", "Demo 2", "Demo 3", "Demo 10"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A throw is recorded as a failure and the loop goes on, so one broken scene does not hide
        // the others. The two frames also bring out errors that appear only once the scene runs.
        EXPECT_NO_THROW({
            scenes->LoadSceneNow(name);
            Frames(2);
        });
        EXPECT_EQ(scenes->GetActiveScene().name(), name);
    }
}

TEST_F(MapFixture, EachMapHasItsOwnLook) {
    std::map<std::string, RenderSettings::Values> looks;
    for (const std::string& name : kDeathmatchMaps) {
        scenes->LoadSceneNow(name);
        // Stored as a value per map, since the next load changes the current settings.
        looks[name] = RenderSettings::Current();
        EXPECT_TRUE(looks[name].fog) << name;
    }
    // The inner loop starts after the outer one's entry, so no map is compared with itself and
    // each pair comes up once: six pairs for four maps.
    for (auto a = looks.begin(); a != looks.end(); ++a)
        for (auto b = std::next(a); b != looks.end(); ++b) {
            const Color &x = a->second.skyColor, &y = b->second.skyColor;
            // Sums the differences of the three colour channels and leaves alpha out: 0.04 in each
            // gives 0.12 and passes.
            float diff = std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
            EXPECT_GT(diff, 0.1f) << a->first << " and " << b->first << " share a sky";
        }
}
