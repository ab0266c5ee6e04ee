/*
 * Loads each mission scene through the scene manager and checks the built map the way a player or
 * an enemy would meet it, mostly by casting rays and spheres against its colliders. The
 * parameterised suites run once per scene: SetUp loads it, steps a frame and finds the map's info
 * and geometry, which the test bodies then use without further null checks. Zombie maps get an
 * extra suite, because their enemies depend on waypoint groups. The last two tests walk the
 * mission list themselves: one renders the view from the player starts and measures the pixels,
 * the other compares the maps' render settings pair by pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/MapGeometry.h"
#include "match/MapInfo.h"
#include "match/MapZone.h"
#include "tools/SceneViewer.h"

using namespace engine;

namespace {

struct Mission {
    std::string scene;
    // Decides what the tests expect: the map's isZombieMode, the folder of its enemy models,
    // whether the waypoint suite runs on it, and which side of the dark and day comparison it
    // falls on.
    bool zombies;
};

// The scenes the seven mission maps load.
const std::vector<Mission> kMissions = {
    {"Demo 4", true},  {"Demo 5", true},  {"Demo 6", false},  {"Demo 7", true},
    {"Demo 8", false}, {"Demo 9", false}, {"Demo 11", false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Mission.
// Without it a failing parameter would be printed as raw bytes instead of the scene name.
void PrintTo(const Mission& mission, std::ostream* os) {
    *os << mission.scene;
}

constexpr int kAll = Physics::kAllLayers;
// Everything but the water volumes, which shots and feet pass into.
int SolidMask() {
    // The complement clears the water layer's bit and leaves the others set, so a ray with this
    // mask passes through water and reports what lies beneath.
    return kAll & ~LayerMask::Bit(LayerMask::NameToLayer("Water"));
}

// A zombie is about this wide; the legs of its path must let it through at knee and chest height.
constexpr float kWalkerRadius = 0.3f;

class MissionMapTest : public MapFixture, public ::testing::WithParamInterface<Mission> {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, which is why the bodies may use
    // info and geometry unchecked. The frame has to come after the load and before any physics
    // query.
    void SetUp() override {
        scenes->LoadSceneNow(GetParam().scene);
        Frames(1);  // colliders and renderers settle
        info = MapInfo::Current();
        ASSERT_NE(info, nullptr);
        GameObject* geometryObject = GameObject::Find("Geometry");
        ASSERT_NE(geometryObject, nullptr);
        geometry = geometryObject->GetComponent<MapGeometry>();
        ASSERT_NE(geometry, nullptr);
    }

    // Works on a copy of the player list, so appending the enemy points leaves the map's own list
    // untouched. Player points come first.
    std::vector<Transform*> AllSpawnPoints() const {
        std::vector<Transform*> points = info->playerSpawnPoints;
        points.insert(points.end(), info->enemySpawnPoints.begin(), info->enemySpawnPoints.end());
        return points;
    }
    // Gives direct children, not deeper descendants. A path that leads nowhere yields an empty
    // list instead of a failure, so a loop over the result would pass without checking anything;
    // the minimum counts in the callers catch that case.
    std::vector<GameObject*> ChildrenOf(const std::string& path) {
        std::vector<GameObject*> out;
        if (GameObject* g = GameObject::Find(path))
            for (Transform* t : g->transform().Children()) out.push_back(&t->gameObject());
        return out;
    }
    // rfind with position 0 is a prefix test, and the added space makes the kind match as a whole
    // word. "Crate 3" counts as a Crate, while "BreakableCrate 3" and a bare "Crate" do not.
    int CountPlaced(const std::string& group, const std::string& kind) {
        int n = 0;
        for (GameObject* g : ChildrenOf(group))
            if (g->name.rfind(kind + " ", 0) == 0) ++n;
        return n;
    }
    // The floor under `at` as a person standing there finds it: a ray from 1 m above that meets
    // something solid within 1.5 m.
    static bool FloorUnder(const Vector3& at, RaycastHit& floor) {
        // For a point at height 2 the ray runs from 3 down to 1.5, so it finds a floor up to 1 m
        // above the point or 0.5 m below it. Callers narrow this with their own tolerance.
        // Triggers and water do not count as floor.
        return Physics::Raycast(at + Vector3(0, 1, 0), {0, -1, 0}, floor, 1.5f, SolidMask(),
                                Physics::Q::Ignore);
    }

    // Both point into the scene that SetUp loaded and are not owned here; loading another scene
    // within a test would leave them stale.
    MapInfo* info = nullptr;
    MapGeometry* geometry = nullptr;
};

// Zombies follow the waypoint groups of their spawn points; soldiers find their own way.
class ZombieMapTest : public MissionMapTest {};

// Filtering the list up front means that no waypoint tests are generated for soldier maps, so none
// has to be skipped at run time.
std::vector<Mission> ZombieMissions() {
    std::vector<Mission> out;
    for (const Mission& m : kMissions)
        if (m.zombies) out.push_back(m);
    return out;
}

struct Frame {
    // In squared units of the summed red, green and blue bytes, a sum that runs from 0 to 765, not
    // of a single channel.
    double variance = 0;
    // Share of pixels that are not the sky's clear colour.
    double scenery = 0;
    // Mean brightness, 0 to 1.
    double brightness = 0;
};

// Expects four bytes a pixel, ignores the alpha byte, and needs at least one pixel because the
// totals are divided by the count. Variance is the mean of the squares less the square of the
// mean: if half the pixels sum to 0 and half to 30, the mean is 15, the mean square 450 and the
// variance 225.
Frame Measure(const std::vector<uint8_t>& rgba, const Color& sky) {
    Frame f;
    const size_t n = rgba.size() / 4;
    double sum = 0, sum2 = 0;
    size_t notSky = 0;
    // Adding a half before the cast rounds to the nearest byte instead of down, so 0.5 becomes
    // 128.
    auto byte = [](float c) { return static_cast<int>(c * 255 + 0.5f); };
    int sr = byte(sky.r), sg = byte(sky.g), sb = byte(sky.b);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        double l = p[0] + p[1] + p[2];
        sum += l, sum2 += l * l;
        // The three channel differences are added before the comparison: a pixel off by 4, 4 and 4
        // still passes for sky, one off by 5, 4 and 4 is scenery. Scenery that fog has faded
        // almost to the sky colour therefore counts as sky.
        if (std::abs(p[0] - sr) + std::abs(p[1] - sg) + std::abs(p[2] - sb) > 12) ++notSky;
    }
    const double mean = sum / static_cast<double>(n);
    f.variance = sum2 / static_cast<double>(n) - mean * mean;
    f.scenery = static_cast<double>(notSky) / static_cast<double>(n);
    f.brightness = mean / (3 * 255);
    return f;
}

class MissionWindowTest : public SceneFixture {
protected:
    // The screen size is static and outlives the test, so it is set back to 1280 by 720 for
    // whatever runs next in the process. Being in the destructor, this also happens when a fatal
    // assertion leaves the body early.
    ~MissionWindowTest() override { Camera::SetScreenSize(1280, 720); }
};

}  // namespace

TEST_P(MissionMapTest, IsAMissionWithPlayerAndEnemySpawnsAndItsEnemyModels) {
    EXPECT_TRUE(info->IsMission());
    EXPECT_EQ(info->isZombieMode, GetParam().zombies);
    EXPECT_GE(info->playerSpawnPoints.size(), 1u);
    EXPECT_GE(info->enemySpawnPoints.size(), 5u) << "waves are spread over five points or more";
    ASSERT_FALSE(info->enemiesObjects.empty());
    // The set folds repeated paths together, so its size falls short of the list's as soon as one
    // model is listed twice.
    std::set<std::string> distinct(info->enemiesObjects.begin(), info->enemiesObjects.end());
    EXPECT_EQ(distinct.size(), info->enemiesObjects.size()) << "no model twice in the list";
    // Used as a prefix of the whole path. For soldiers it reaches into the file name, so another
    // kind of bot from the same folder is refused.
    const std::string folder = GetParam().zombies ? "templates/zombies/" : "templates/bots/Soldier_Bad_";
    for (const std::string& path : info->enemiesObjects) {
        EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
        EXPECT_TRUE(Resources::Exists(path + ".json")) << "no template " << path;
    }
    if (GetParam().zombies) {
        EXPECT_TRUE(distinct.count("templates/zombies/Zombie_Exploding")) << "the exploding zombie joins in";
    }
}

TEST_P(MissionMapTest, EnemiesAppearAwayFromThePlayersStart) {
    for (Transform* enemy : info->enemySpawnPoints)
        for (Transform* player : info->playerSpawnPoints) {
            Vector3 gap = enemy->GetPosition() - player->GetPosition();
            // Height is left out so that a spawn point on a roof does not pass by its altitude: 10
            // m across and 12 m up is 15.6 m in space but counts as 10 here, and fails.
            gap.y = 0;
            EXPECT_GT(glm::length(gap), 14.f)
                << enemy->gameObject().name << " and " << player->gameObject().name;
        }
}

TEST_P(MissionMapTest, EverySpawnPointStandsOnSolidGroundInTheOpen) {
    Bounds space = geometry->WorldBounds();
    for (Transform* p : AllSpawnPoints()) {
        const std::string& name = p->gameObject().name;
        Vector3 at = p->GetPosition();
        RaycastHit floor;
        // Fatal, since the lines below read the hit; the first point without a floor ends the test
        // for this map.
        ASSERT_TRUE(FloorUnder(at, floor)) << name << " has no floor";
        EXPECT_NEAR(floor.point.y, at.y, 0.05f) << name;
        EXPECT_NE(floor.gameObject->tag, "Water") << name;
        // Three spheres of radius 0.45 cover a column from 0.05 m to 1.95 m above the point, about
        // a standing body. The gap at the bottom keeps the floor itself from counting as an
        // obstacle.
        for (float h : {0.5f, 1.0f, 1.5f}) {
            auto touching = Physics::OverlapSphere(at + Vector3(0, h, 0), 0.45f, kAll, Physics::Q::Ignore);
            // GoogleTest evaluates the streamed message only on failure, so front() is not called
            // on an empty list.
            EXPECT_TRUE(touching.empty())
                << name << " is inside '" << touching.front()->gameObject().name << "'";
        }
        EXPECT_TRUE(at.x > space.min.x && at.x < space.max.x && at.z > space.min.z && at.z < space.max.z)
            << name;
        EXPECT_NE(MapZone::At(at + Vector3(0, 1, 0)), nullptr) << name << " lies in no zone";
    }
}

TEST_P(ZombieMapTest, ZombiesWalkAClearPathOnTheFloorTowardsThePlayer) {
    ASSERT_FALSE(info->playerSpawnPoints.empty());
    // Straight-line distance to the closest player start. The large starting value would survive
    // an empty list, hence the assertion above.
    auto nearestPlayer = [&](const Vector3& at) {
        float best = 1e9f;
        for (Transform* p : info->playerSpawnPoints)
            best = std::min(best, glm::distance(at, p->GetPosition()));
        return best;
    };
    for (size_t i = 0; i < info->enemySpawnPoints.size(); ++i) {
        Transform* spawn = info->enemySpawnPoints[i];
        const std::string& name = spawn->gameObject().name;
        // Groups are looked up by the index of the spawn point, so the order of enemySpawnPoints
        // decides which path belongs to which point.
        std::vector<Transform*> group = info->EnemyWaypoints(i);
        EXPECT_GE(group.size(), 3u) << name;
        EXPECT_LE(group.size(), 6u) << name;
        // The size check above has already reported an empty group; going on would call back() on
        // an empty vector.
        if (group.empty()) continue;
        Vector3 from = spawn->GetPosition();
        for (Transform* waypoint : group) {
            Vector3 to = waypoint->GetPosition();
            RaycastHit floor;
            EXPECT_TRUE(FloorUnder(to, floor) && std::abs(floor.point.y - to.y) < 0.1f)
                << waypoint->gameObject().name << " of " << name << " is not on the floor";
            Vector3 leg = to - from;
            // With the 0.3 m radius the two sweeps cover roughly 0.3 to 0.9 m and 1.1 to 1.7 m
            // above the line of the leg. Low kerbs pass beneath them, and water does not block
            // because of the solid mask.
            for (float h : {0.6f, 1.4f}) {
                RaycastHit blocked;
                EXPECT_FALSE(Physics::SphereCast(from + Vector3(0, h, 0), kWalkerRadius, glm::normalize(leg),
                                                 blocked, glm::length(leg), SolidMask(), Physics::Q::Ignore))
                    << name << ": the way to " << waypoint->gameObject().name << " runs into '"
                    << blocked.gameObject->name << "' at " << blocked.point.x << ", " << blocked.point.z;
            }
            // The next leg starts where this one ended; the first started at the spawn point.
            from = to;
        }
        // The end of the path must be more than 5 m closer to a player start than its beginning:
        // from 30 m away it has to finish under 25 m.
        EXPECT_LT(nearestPlayer(group.back()->GetPosition()), nearestPlayer(spawn->GetPosition()) - 5)
            << "the path from " << name << " leads to the player";
    }
}

TEST_P(MissionMapTest, IsAPlaceFortyToEightyMetresAcross) {
    Bounds space = geometry->WorldBounds();
    // Width and depth each have to fit the range; height is not limited.
    for (float extent : {space.size().x, space.size().z}) {
        EXPECT_GE(extent, 40);
        EXPECT_LE(extent, 80);
    }
}

TEST_P(MissionMapTest, AShotIntoItsWaterMeetsTheSurfaceAndThenTheBottom) {
    std::vector<Collider*> waters;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Water"))
        if (Collider* c = g->GetComponent<Collider>()) waters.push_back(c);
    ASSERT_FALSE(waters.empty()) << "every map has water";
    for (Collider* water : waters) {
        auto* volume = dynamic_cast<BoxCollider*>(water);
        ASSERT_NE(volume, nullptr);
        // Each loop takes the five values -0.4, -0.2, 0, 0.2 and 0.4, which makes 25 shots per
        // water volume. The bound of 0.41 absorbs float rounding, which could otherwise drop the
        // last step.
        int open = 0, deep = 0;
        // Shots over a grid across the surface; jetties, bridges and the ramps out may cover some of it.
        for (float u = -0.4f; u <= 0.41f; u += 0.2f)
            for (float v = -0.4f; v <= 0.41f; v += 0.2f) {
                // The factors are shares of the box size: 0.5 in y is the top face, and on a box
                // 20 units wide a u of -0.4 lies 8 units from the middle, clear of the rim.
                Vector3 top = water->transform().TransformPoint(volume->size() * Vector3(u, 0.5f, v));
                RaycastHit surface;
                ASSERT_TRUE(Physics::Raycast(top + Vector3(0, 30, 0), {0, -1, 0}, surface, 100, kAll));
                // Something above the water was hit first. That shot is left out of both counts
                // instead of failing, and the minimum for open shots limits how often it may
                // happen.
                if (surface.collider != water) continue;
                ++open;
                EXPECT_NEAR(surface.point.y, top.y, 0.01f);
                RaycastHit bottom;
                // Starts on the surface itself and uses the solid mask, so the water just hit
                // cannot be reported again as its own bottom.
                ASSERT_TRUE(Physics::Raycast(surface.point, {0, -1, 0}, bottom, 20, SolidMask()))
                    << "the second ray of a shot finds no bottom in " << water->gameObject().name;
                if (bottom.distance > 1.0f) ++deep;
                EXPECT_NE(bottom.gameObject->tag, "Water");
            }
        EXPECT_GE(open, 10) << "much of " << water->gameObject().name << " lies open to the sky";
        // Compares deep / open with two thirds in whole numbers: of 12 open shots at least 8 must
        // be more than 1 m deep.
        EXPECT_GE(deep * 3, open * 2) << water->gameObject().name << " is deep but where its ramps lead out";
    }
}

TEST_P(MissionMapTest, HasCoverAtSeveralHeightsAndRampsUp) {
    int low = 0, chest = 0, tall = 0, ramps = 0;
    for (const MapPiece& p : geometry->pieces()) {
        if (!p.solid || !p.visible) continue;
        // Counted before the ground test below, so ramps that start on an upper floor are
        // included. A ramp standing on the ground may also count as cover.
        if (p.shape == MapPiece::Shape::Ramp) ++ramps;
        // The position is the middle of the piece, so a piece 1 m high at y 0.5 has its bottom at
        // 0 and counts as low cover. Raised pieces and those longer than 20 m are passed over
        // next.
        float bottom = p.position.y - p.size.y / 2, height = p.size.y;
        if (std::abs(bottom) > 0.05f || std::max(p.size.x, p.size.z) > 20)
            continue;  // standing on the ground
        // Each band includes its lower bound and excludes its upper one, so no piece falls into
        // two of them.
        if (height >= 0.6f && height < 1.4f) ++low;
        if (height >= 1.4f && height < 2.4f) ++chest;
        if (height >= 2.4f) ++tall;
    }
    EXPECT_GE(low, 4) << "knee-high cover";
    EXPECT_GE(chest, 3) << "chest-high cover";
    EXPECT_GE(tall, 6) << "walls to hide behind";
    EXPECT_GE(ramps, 3);
}

TEST_P(MissionMapTest, EveryRampClimbsFromAFloorOntoAnother) {
    // A floor at `height` (within a step) under `at`, other than the ramp itself.
    auto floorAt = [](const Vector3& at, float height) {
        for (RaycastHit& h :
             Physics::RaycastAll(at + Vector3(0, 1, 0), {0, -1, 0}, 1.6f, SolidMask(), Physics::Q::Ignore))
            if (std::abs(h.point.y - height) < 0.35f && h.normal.y > 0.9f) return true;
        return false;
    };
    for (const MapPiece& p : geometry->pieces()) {
        if (p.shape != MapPiece::Shape::Ramp || !p.solid) continue;
        const std::string name = p.name.empty() ? "a ramp" : p.name;
        // Yaw 0 gives forward +z and right +x; yaw 90 gives forward +x and right -z. The piece's
        // yaw and size are used as world values while its centre is transformed, so this relies on
        // a geometry object that is neither turned nor scaled.
        const float yaw = glm::radians(p.rotation.y);
        const Vector3 forward(std::sin(yaw), 0, std::cos(yaw)), right(forward.z, 0, -forward.x);
        const Vector3 centre = geometry->transform().TransformPoint(p.position);
        const float top = centre.y + p.size.y / 2, bottom = centre.y - p.size.y / 2;
        // Ramps rise along forward, so the foot is at the back. For a ramp 4 m long the probe
        // lands 2.4 m behind the centre, 0.4 m clear of the ramp's own surface.
        const Vector3 foot = centre - forward * (p.size.z / 2 + 0.4f);
        EXPECT_TRUE(floorAt(Vector3(foot.x, bottom, foot.z), bottom)) << name << " starts from no floor";
        // Off the top edge ahead, or beside its last half metre (a stair along a wall).
        const Vector3 edge = centre + forward * (p.size.z / 2);
        const Vector3 beside = edge - forward * 0.3f;
        bool landing = floorAt(Vector3(edge.x, top, edge.z) + forward * 0.4f, top);
        // Tries both sides at half the width plus 0.4 m, which is 1.4 m from the midline of a ramp
        // 2 m wide. Once a landing is found, the short circuit casts no more rays.
        for (float side : {-1.f, 1.f})
            landing = landing ||
                      floorAt(Vector3(beside.x, top, beside.z) + right * (side * (p.size.x / 2 + 0.4f)), top);
        EXPECT_TRUE(landing) << name << " leads up to nothing";
    }
}

TEST_P(MissionMapTest, PlacesBarrelsBreakablesAndPickupsOnTheFloor) {
    EXPECT_GE(CountPlaced("Props", "ExplosiveBarrel"), 4);
    EXPECT_GE(CountPlaced("Props", "BreakableCrate"), 4);
    EXPECT_GE(CountPlaced("Props", "Crate"), 3);
    EXPECT_GE(CountPlaced("Pickups", "RandomPickupSpawner"), 4);
    for (const char* group : {"Props", "Pickups"})
        for (GameObject* g : ChildrenOf(group)) {
            Vector3 at = g->transform().GetPosition();
            // The ray runs from 5 cm above the object's origin to 25 cm below it, so the origin
            // has to sit near the base. Hits on the object or its children are passed over, as its
            // own collider would otherwise hold it up.
            bool standing = false;
            for (RaycastHit& h : Physics::RaycastAll(at + Vector3(0, 0.05f, 0), {0, -1, 0}, 0.3f, SolidMask(),
                                                     Physics::Q::Ignore))
                if (&h.collider->gameObject() != g &&
                    !h.collider->gameObject().transform().IsChildOf(&g->transform()))
                    standing = true;
            EXPECT_TRUE(standing) << g->name << " floats";
        }
}

TEST_P(MissionMapTest, NamesItsZonesAndPlaysItsSounds) {
    std::vector<MapZone*> zones = GameObject::FindObjectsOfType<MapZone>();
    EXPECT_GE(zones.size(), 4u);
    std::set<std::string> names;
    for (MapZone* z : zones) names.insert(z->zoneName);
    EXPECT_EQ(names.size(), zones.size()) << "zone names are unique";

    // Just one frame has run since the load and nothing here calls play, so a source that is
    // playing was started by the map itself.
    for (const char* name : {"Sounds/Ambience", "Sounds/Background Music"}) {
        GameObject* g = GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        auto* source = g->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->clip) << name;
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->isPlaying()) << name << " plays as the map starts";
    }
    GameObject* start = GameObject::Find("Sounds/Start Sound");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(start->GetComponent<AudioSource>()->isPlaying()) << "the controller plays it at match start";
    int spatial = 0;
    for (AudioSource* s : GameObject::FindObjectsOfType<AudioSource>())
        if (s->spatialBlend > 0.5f) ++spatial;
    EXPECT_GE(spatial, 1) << "a sound placed in the map";
}

// GoogleTest allows no spaces in test names. Dropping the five characters of "Demo " turns "Demo
// 11" into "Demo11", so scene names in the list must keep that prefix.
INSTANTIATE_TEST_SUITE_P(Missions, MissionMapTest, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return "Demo" + info.param.scene.substr(5); });

INSTANTIATE_TEST_SUITE_P(ZombieMissions, ZombieMapTest, ::testing::ValuesIn(ZombieMissions()),
                         [](const auto& info) { return "Demo" + info.param.scene.substr(5); });

TEST_F(MissionWindowTest, EveryMissionMapShowsAPlaceFromEachPlayerStart) {
    OPEN_GL_WINDOW_OR_SKIP(window, 480, 270);
    Camera::SetScreenSize(window->width(), window->height());
    auto* renderer = world.AddSystem(std::make_unique<Renderer>());
    for (const Mission& mission : kMissions) {
        Camera* camera = OpenSceneViewer(mission.scene, false);
        ASSERT_NE(camera, nullptr);
        const std::vector<Transform*> starts = MapInfo::Current()->playerSpawnPoints;
        for (size_t i = 0; i < starts.size(); ++i) {
            // Adds the scene and the start's index to any failure in this round, since all maps
            // share one test.
            SCOPED_TRACE(mission.scene + ", player start " + std::to_string(i));
            // Puts the camera 1.6 m above the spawn point, at about eye height, looking the way
            // the player will face.
            camera->transform().SetPositionAndRotation(starts[i]->GetPosition() + Vector3(0, 1.6f, 0),
                                                       starts[i]->GetRotation());
            Frames(2);
            ASSERT_TRUE(renderer->Stats().drew);
            // The pixels are read before the swap below, after which the contents of the back
            // buffer are undefined.
            Frame f = Measure(ReadFramebufferRgba(window->width(), window->height()),
                              RenderSettings::Current().skyColor);
            EXPECT_GT(f.variance, 150) << "the frame is flat";
            EXPECT_GT(f.scenery, 0.4) << "the view is mostly sky";
            // Night maps stay dark, but never so dark that the player cannot see where to go.
            EXPECT_GT(f.brightness, 0.12);
            window->Swap();
        }
    }
    // The world owns the renderer and outlives this body, while the window does not. The GPU
    // objects must go while their context still exists.
    renderer->ReleaseGpu();
}

TEST_F(MapFixture, EachMissionMapHasItsOwnLookAndTheDeadComeInTheDark) {
    struct Look {
        std::string scene;
        bool zombies;
        // Held by value, because the next load replaces the current settings.
        RenderSettings::Values values;
    };
    std::vector<Look> looks;
    for (const Mission& mission : kMissions) {
        scenes->LoadSceneNow(mission.scene);
        looks.push_back({mission.scene, mission.zombies, RenderSettings::Current()});
        EXPECT_TRUE(looks.back().values.fog) << mission.scene;
    }
    // Weighted towards green, as the eye is; the weights add up to 1, so white gives 1.
    auto brightness = [](const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            const Color &x = looks[a].values.skyColor, &y = looks[b].values.skyColor;
            EXPECT_GT(std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b), 0.1f)
                << looks[a].scene << " and " << looks[b].scene << " share a sky";
            // Two maps of the same kind need just different skies. Mixed pairs go on, so each
            // zombie map must be darker and foggier than each soldier map, not merely on average.
            if (looks[a].zombies == looks[b].zombies) continue;
            const Look& dark = looks[a].zombies ? looks[a] : looks[b];
            const Look& day = looks[a].zombies ? looks[b] : looks[a];
            EXPECT_LT(brightness(dark.values.ambientLight), brightness(day.values.ambientLight))
                << dark.scene << " is darker than " << day.scene;
            EXPECT_LT(dark.values.fogEndDistance, day.values.fogEndDistance)
                << dark.scene << " is foggier than " << day.scene;
        }
}
