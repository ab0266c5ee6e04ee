/*
 * Checks navigation meshes built from a shared test level and from small hand-made geometries. One
 * group of cases uses a fixture that builds a single mesh for the suite, then queries paths,
 * nearest points, rays, random points, heights and islands against coordinates worked out from the
 * level's boxes. The other group builds its own geometry to pin down how solids, ramps, thin
 * walls, bad input and hashes are treated. Random draws use the engine's global generator, so a
 * case seeds it before drawing. Expected positions beside walls are derived from the default cell
 * size and agent radius and allow about a cell of error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "NavTestLevel.h"
#include "engine/ai/NavMesh.h"
#include "engine/core/Random.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

float Horizontal(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

// googletest makes a new fixture object per test, so the mesh lives in a static member to be
// shared. A test that changed the mesh would affect those run after it.
class NavMeshTest : public ::testing::Test {
protected:
    // Built once: every case here only queries it.
    static void SetUpTestSuite() { mesh_ = NavMesh::Build(navtest::TestLevel(), {}, "test level"); }
    static void TearDownTestSuite() { mesh_.reset(); }
    NavMesh& mesh() { return *mesh_; }

private:
    static inline std::unique_ptr<NavMesh> mesh_;
};

}  // namespace

// Island numbers are compared with one another, not with fixed values. Both sides of the wall
// belong to one island because the gap joins them, and the platform joins through its ramp; the
// block's top at y = 3 has no way up. A point 50 m above the floor has no polygon near enough,
// which gives -1.
TEST_F(NavMeshTest, BuildsTheLevelWithTheUnreachableBlockAsItsOwnIsland) {
    EXPECT_GT(mesh().PolygonCount(), 0);
    EXPECT_GE(mesh().IslandCount(), 2);
    int floor = mesh().IslandAt({0, 0, 5});
    EXPECT_GE(floor, 0);
    EXPECT_EQ(mesh().IslandAt({0, 0, -5}), floor);
    EXPECT_EQ(mesh().IslandAt({-12, navtest::kPlatformTop, -12}), floor);
    EXPECT_NE(mesh().IslandAt({12, navtest::kIslandTop, 12}), floor);
    EXPECT_EQ(mesh().IslandAt({0, 50, 0}), -1);
}

struct PathCase {
    const char* name;
    Vector3 start, end;
    NavPathStatus status;
    std::function<void(const NavPath&)> check;
};

TEST_F(NavMeshTest, FindPathTable) {
    const std::vector<PathCase> cases = {
        {"around the wall through the gap",
         {0, 0, -5},
         {0, 0, 5},
         NavPathStatus::Complete,
         [](const NavPath& p) {
             // The straight line is blocked; the path crosses z = 0 only inside the gap.
             EXPECT_GT(p.Length(), 20.f);
             bool throughGap = false;
             for (size_t i = 1; i < p.corners.size(); ++i) {
                 Vector3 a = p.corners[i - 1], b = p.corners[i];
                 // Skips a segment whose ends lie on the same side of the wall line. What is left
                 // has different a.z and b.z, so the division below cannot be by zero.
                 if ((a.z < 0) == (b.z < 0)) continue;
                 // Share of the segment at which z reaches 0: from z = -2 to z = 6, t = -2 / -8 =
                 // 0.25, so an x going from 8.5 to 9.5 is 8.75 there.
                 float t = a.z / (a.z - b.z);
                 float x = a.x + (b.x - a.x) * t;
                 EXPECT_GT(x, navtest::kGapMinX);
                 EXPECT_LT(x, navtest::kGapMaxX);
                 throughGap = true;
             }
             EXPECT_TRUE(throughGap);
         }},
        {"up the ramp onto the platform",
         {-4, 0, -4},
         {-12, navtest::kPlatformTop, -12},
         NavPathStatus::Complete,
         [](const NavPath& p) {
             EXPECT_NEAR(p.corners.back().y, navtest::kPlatformTop, 0.15f);
             // The straight line meets the platform's side; the path goes up the ramp
             // (x -8..-2, z -13.5..-10.5), crossing its middle.
             bool onRamp = false;
             for (size_t i = 1; i < p.corners.size(); ++i) {
                 Vector3 a = p.corners[i - 1], b = p.corners[i];
                 if ((a.x < -5) == (b.x < -5)) continue;
                 // x = -5 is halfway along the ramp. From x = -2 to x = -8, t = -3 / -6 = 0.5;
                 // with heights 0 and 1.5 at the ends, the point is at y = 0.75.
                 float t = (-5 - a.x) / (b.x - a.x);
                 Vector3 at = a + (b - a) * t;
                 // One crossing within the ramp's width is enough for onRamp, but the height check
                 // below applies to each crossing, so passing x = -5 at floor level fails.
                 onRamp |= at.z > -13.5f && at.z < -10.5f;
                 EXPECT_NEAR(at.y, navtest::kPlatformTop / 2, 0.2f);
             }
             EXPECT_TRUE(onRamp);
         }},
        {"to the unreachable block top",
         {5, 0, 12},
         {12, navtest::kIslandTop, 12},
         NavPathStatus::Partial,
         [](const NavPath& p) {
             // Ends on the floor beside the block, as near as the floor gets.
             EXPECT_NEAR(p.corners.back().y, 0.f, 0.25f);
             // The block reaches 3 m from its centre; the remaining metre leaves room for the
             // clearance.
             EXPECT_LT(Horizontal(p.corners.back(), {12, 0, 12}), 4.f);
         }},
        {"from a point far above the map",
         {0, 40, 0},
         {0, 0, 5},
         NavPathStatus::Invalid,
         [](const NavPath& p) { EXPECT_TRUE(p.corners.empty()); }},
        {"to a point outside the map",
         {0, 0, 5},
         {100, 0, 5},
         NavPathStatus::Invalid,
         [](const NavPath& p) { EXPECT_TRUE(p.corners.empty()); }},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavPath path = mesh().FindPath(c.start, c.end);
        EXPECT_EQ(path.status, c.status);
        if (c.status != NavPathStatus::Invalid) {
            ASSERT_GE(path.corners.size(), 2u);
            EXPECT_LT(Horizontal(path.corners.front(), c.start), 0.05f);
        }
        if (c.status == NavPathStatus::Complete) {
            EXPECT_LT(glm::distance(path.corners.back(), c.end), 0.3f);
        }
        c.check(path);
    }
}

struct SampleCase {
    const char* name;
    Vector3 point;
    float maxDistance;
    bool found;
    Vector3 expected;
    float tolerance;
};

// The point inside the wall is 0.15 m from the face at z = -0.25 and 0.35 m from the one at z =
// 0.25, so the result belongs on the negative side, pushed off by the clearance. The point at x =
// 60 lies 40 m beyond the floor's edge, far past its 5 m limit.
TEST_F(NavMeshTest, SamplePositionTable) {
    const std::vector<SampleCase> cases = {
        {"above the floor snaps straight down", {3, 1.0f, -3}, 2, true, {3, 0, -3}, 0.15f},
        {"below the floor surface snaps up", {3, -0.3f, 5}, 1, true, {3, 0, 5}, 0.15f},
        {"on the platform stays there", {-12, 1.6f, -12}, 1, true, {-12, navtest::kPlatformTop, -12}, 0.15f},
        {"inside the wall goes to the nearer side, a radius off the face",
         {0, 0.1f, -0.1f},
         2,
         true,
         {0, 0, -(navtest::kWallHalfThickness + navtest::Clearance())},
         navtest::CellSize() + 0.05f},
        {"too far above the floor", {3, 10, -3}, 2, false, {}, 0},
        {"outside the map", {60, 0, 0}, 5, false, {}, 0},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Vector3> p = mesh().SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(p.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_LT(glm::distance(*p, c.expected), c.tolerance) << p->x << " " << p->y << " " << p->z;
        EXPECT_LE(glm::distance(*p, c.point), c.maxDistance);
    }
}

// Rays run along the mesh, so they stop at its edge, a clearance away from the solid face, and not
// at the face itself. Positions may be off by a cell because the edge follows the cell grid.
TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesTheGap) {
    NavMeshRaycastHit wall = mesh().Raycast({0, 0, -5}, {0, 0, 5});
    EXPECT_TRUE(wall.hit);
    const float standOff = navtest::kWallHalfThickness + navtest::Clearance();
    EXPECT_NEAR(wall.position.z, -standOff, navtest::CellSize());
    EXPECT_NEAR(wall.position.x, 0, 0.01f);
    EXPECT_NEAR(wall.normal.z, -1, 0.1f);
    EXPECT_NEAR(wall.distance, 5 - standOff, navtest::CellSize());

    NavMeshRaycastHit gap = mesh().Raycast({9.5f, 0, -5}, {9.5f, 0, 5});
    EXPECT_FALSE(gap.hit);
    EXPECT_LT(glm::distance(gap.position, Vector3(9.5f, 0, 5)), 0.1f);
    EXPECT_NEAR(gap.distance, 10, 0.1f);

    NavMeshRaycastHit crate = mesh().Raycast({5, 0, -10}, {5, 0, -2});
    EXPECT_TRUE(crate.hit);
    EXPECT_NEAR(crate.position.z, -7 - navtest::Clearance(), navtest::CellSize());

    // A start with no mesh near it counts as blocked at once: hit is true and the distance is 0.
    NavMeshRaycastHit away = mesh().Raycast({0, 30, 0}, {0, 30, 5});
    EXPECT_TRUE(away.hit);
    EXPECT_EQ(away.distance, 0);
}

// The lambda reseeds the global generator first, so the comparisons at the end depend on nothing
// drawn before. Points from equal seeds are compared exactly, without tolerance.
TEST_F(NavMeshTest, RandomPointsAreOnTheReachableMeshAndRepeatWithTheSeed) {
    auto draw = [&](uint32_t seed) {
        Random::InitState(seed);
        std::vector<Vector3> points;
        for (int i = 0; i < 40; ++i) {
            std::optional<Vector3> p = mesh().RandomPoint();
            EXPECT_TRUE(p.has_value());
            if (p) points.push_back(*p);
        }
        return points;
    };
    std::vector<Vector3> first = draw(7);
    int floor = mesh().IslandAt({0, 0, 5});
    // Starts far beyond the map's coordinates so that the first point replaces both. With no
    // points the difference is hugely negative and the spread check fails.
    float minX = 1e9f, maxX = -1e9f;
    for (const Vector3& p : first) {
        EXPECT_TRUE(mesh().IsOnMesh(p, 0.05f));
        EXPECT_EQ(mesh().IslandAt(p), floor);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Spread over the map, not stuck in one polygon.
    EXPECT_GT(maxX - minX, 15.f);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
}

TEST_F(NavMeshTest, RandomPointsAroundStayInTheCircleOnTheSameIsland) {
    const Vector3 center(-5, 0, 8);
    auto draw = [&](uint32_t seed) {
        Random::InitState(seed);
        std::vector<Vector3> points;
        for (int i = 0; i < 40; ++i) {
            std::optional<Vector3> p = mesh().RandomPointAround(center, 3);
            EXPECT_TRUE(p.has_value());
            if (p) points.push_back(*p);
        }
        return points;
    };
    std::vector<Vector3> first = draw(3);
    for (const Vector3& p : first) {
        EXPECT_LE(Horizontal(p, center), 3.f);
        EXPECT_TRUE(mesh().IsOnMesh(p, 0.05f));
    }
    EXPECT_EQ(draw(3), first);
    // Beside the unreachable block, points come from the floor only.
    Random::InitState(5);
    // This circle covers x 2.5 to 14.5 and so overlaps the block, which starts at x = 9. A point
    // on its top would have y = 3 and fail the height check.
    for (int i = 0; i < 30; ++i) {
        std::optional<Vector3> p = mesh().RandomPointAround({8.5f, 0, 12}, 6);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->y, 0, 0.25f);
    }
    EXPECT_FALSE(mesh().RandomPointAround({0, 40, 0}, 3).has_value());
}

struct HeightCase {
    const char* name;
    Vector3 point;
    std::optional<float> height;
};

// The ramp falls 1.5 m over 6 m. At x = -2.5, half a metre from its foot, that is 1.5 * 0.5 / 6 =
// 0.125, a twelfth of the platform's height. The search looks far down but just a little way up:
// 0.3 m below the floor still finds it, while 1 m below the platform's top finds nothing.
TEST_F(NavMeshTest, HeightUnderAPointTable) {
    const std::vector<HeightCase> cases = {
        {"floor", {3, 2, 5}, 0.f},
        {"platform top from high above", {-12, 20, -12}, navtest::kPlatformTop},
        {"middle of the ramp", {-5, 3, -12}, navtest::kPlatformTop / 2},
        {"foot of the ramp", {-2.5f, 3, -12}, navtest::kPlatformTop / 12},
        {"within a climb below the floor", {3, -0.3f, 5}, 0.f},
        {"inside the platform, its top too far above", {-12, 0.5f, -12}, std::nullopt},
        {"outside the map", {30, 2, 0}, std::nullopt},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<float> h = mesh().HeightAt(c.point);
        ASSERT_EQ(h.has_value(), c.height.has_value());
        if (h) {
            EXPECT_NEAR(*h, *c.height, 0.2f);
        }
    }
}

// The vertical offset counts against the tolerance. The last point is inside the wall, 1.5 m from
// both the floor and the wall's top.
TEST_F(NavMeshTest, IsOnMeshUsesTheTolerance) {
    EXPECT_TRUE(mesh().IsOnMesh({3, 0.05f, 5}, 0.1f));
    EXPECT_FALSE(mesh().IsOnMesh({3, 0.6f, 5}, 0.5f));
    EXPECT_TRUE(mesh().IsOnMesh({3, 0.6f, 5}, 0.7f));
    EXPECT_FALSE(mesh().IsOnMesh({0, 1.5f, 0}, 0.3f));
}

TEST(NavMeshBuild, SolidBoxesHaveNoFloorInsideButHollowOnesDo) {
    // A 6 x 6 m room-sized block 3 m tall: given as faces, Recast sees a hollow shell whose
    // inside floor has headroom; AddBox keeps it solid.
    auto level = [](bool solid) {
        NavMeshGeometry g;
        g.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
        if (solid) {
            g.AddBox({0, 1.5f, 0}, {3, 1.5f, 3}, math::Euler(0, 30, 0));
        } else {
            // The same block as a closed triangle mesh.
            std::vector<Vector3> corners;
            // The bits of i pick the signs of x, y and z: i = 5 is binary 101 and gives (1, -1,
            // 1).
            for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1});
            // Two triangles per side, wound so that their normals point outward. Winding matters,
            // since a floor facing down does not count as walkable.
            const std::vector<int> faces = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                                            2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
            Matrix4 toWorld = glm::translate(Matrix4(1), Vector3(0, 1.5f, 0)) *
                              glm::mat4_cast(math::Euler(0, 30, 0)) *
                              glm::scale(Matrix4(1), Vector3(3, 1.5f, 3));
            g.AddMesh(corners, faces, toWorld);
        }
        return NavMesh::Build(g, {}, solid ? "solid" : "hollow");
    };
    auto solid = level(true);
    auto hollow = level(false);
    EXPECT_FALSE(solid->IsOnMesh({0, 0, 0}, 0.5f));
    EXPECT_TRUE(hollow->IsOnMesh({0, 0, 0}, 0.5f));
    // The top of the solid block is walkable (its own island).
    EXPECT_TRUE(solid->IsOnMesh({0, 3, 0}, 0.3f));
    EXPECT_NE(solid->IslandAt({0, 3, 0}), solid->IslandAt({8, 0, 8}));
}

TEST(NavMeshBuild, TiltedBoxIsARampUpToAPlatform) {
    NavMeshGeometry g;
    g.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
    g.AddBox({0, 0.75f, 5}, {3, 0.75f, 3});
    // A slab 0.2 m thick whose top runs from the floor at z = -2 to the platform at z = 2.
    float slope = std::atan2(1.5f, 4.f);
    Vector3 up(0, std::cos(slope), -std::sin(slope));
    // Moving the centre half the thickness down the normal puts the top face, not the middle of
    // the slab, through (0, 0.75, 0). The slope is about 4.27 m long and the slab 4.6 m, so it
    // overlaps floor and platform a little at its ends.
    g.AddBox(Vector3(0, 0.75f, 0) - up * 0.1f, {1.5f, 0.1f, 2.3f},
             math::Euler(-slope * math::kRad2Deg, 0, 0));
    // Three boxes were added but two are expected here: the tilted one is not kept among the solid
    // boxes, which hold a yaw angle.
    ASSERT_EQ(g.solidBoxes.size(), 2u);
    auto mesh = NavMesh::Build(g, {}, "ramp");
    NavPath path = mesh->FindPath({0, 0, -6}, {0, 1.5f, 5});
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.corners.back().y, 1.5f, 0.15f);
    std::optional<float> middle = mesh->HeightAt({0, 3, 0});
    ASSERT_TRUE(middle.has_value());
    EXPECT_NEAR(*middle, 0.75f, 0.15f);
}

// The wall spans the floor's full width, so there is no way round it and the far side must be a
// separate island. It occupies z 0.075 to 0.125; testing cell centres alone would miss it.
TEST(NavMeshBuild, ThinWallsBetweenCellCentresStillBlock) {
    NavMeshGeometry g;
    g.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
    // 5 cm thick, lying between two rows of cell centres.
    g.AddBox({0, 1.5f, 0.1f}, {10, 1.5f, 0.025f});
    auto mesh = NavMesh::Build(g, {}, "thin wall");
    EXPECT_NE(mesh->IslandAt({0, 0, -5}), mesh->IslandAt({0, 0, 5}));
    EXPECT_EQ(mesh->FindPath({0, 0, -5}, {0, 0, 5}).status, NavPathStatus::Partial);
}

// The spoil function damages a good level or its settings in one way; message is a part of the
// error text that this should produce.
struct BuildErrorCase {
    const char* name;
    std::function<void(NavMeshGeometry&, NavMeshSettings&)> spoil;
    const char* message;
};

TEST(NavMeshBuild, BadInputIsRefusedWithTheMeshNameAndTheReason) {
    const std::vector<BuildErrorCase> cases = {
        {"empty", [](NavMeshGeometry& g, NavMeshSettings&) { g.Clear(); }, "the geometry is empty"},
        {"stray index", [](NavMeshGeometry& g, NavMeshSettings&) { g.indices.push_back(0); },
         "not a multiple of 3"},
        {"index out of range",
         [](NavMeshGeometry& g, NavMeshSettings&) {
             // Adds three indices so that the count stays a multiple of 3 and the range check is
             // what fails.
             g.indices.insert(g.indices.end(), {0, 1, 999});
         },
         "uses vertex 999"},
        {"not a number",
         [](NavMeshGeometry& g, NavMeshSettings&) {
             g.AddTriangle({0, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 1}, {1, 0, 0});
         },
         "is not a finite point"},
        {"negative box",
         [](NavMeshGeometry& g, NavMeshSettings&) {
             g.solidBoxes.push_back({{0, 0, 0}, {-1, 1, 1}});
         },
         "negative size"},
        {"zero cell size", [](NavMeshGeometry&, NavMeshSettings& s) { s.cellSize = 0; }, "cellSize is 0"},
        {"vertical slope limit", [](NavMeshGeometry&, NavMeshSettings& s) { s.agentMaxSlope = 90; },
         "agentMaxSlope"},
        {"huge level",
         [](NavMeshGeometry& g, NavMeshSettings&) {
             g.AddBox({0, -0.5f, 0}, {5000, 0.5f, 5000});
         },
         "raise cellSize"},
        {"nothing walkable",
         [](NavMeshGeometry& g, NavMeshSettings&) {
             g.Clear();
             g.AddQuad({0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10});
         },
         "no walkable surface"},
        {"floor facing down",
         [](NavMeshGeometry& g, NavMeshSettings&) {
             g.Clear();
             // In this corner order the normal, from the cross product of the first two edges,
             // points to negative y.
             g.AddQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
         },
         "no walkable surface"},
        {"too narrow for the agent",
         [](NavMeshGeometry& g, NavMeshSettings&) {
             g.Clear();
             g.AddBox({0, -0.5f, 0}, {0.3f, 0.5f, 10});
         },
         "no walkable surface"},
    };
    for (const BuildErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshGeometry g = navtest::TestLevel();
        NavMeshSettings s;
        c.spoil(g, s);
        // Caught by hand because the text is checked too; a build that returns normally is
        // reported as a failure.
        try {
            NavMesh::Build(g, s, "map X");
            ADD_FAILURE() << "built";
        } catch (const NavMeshBuildError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("map X"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(NavMeshGeometry, HashFollowsEveryChange) {
    NavMeshGeometry a = navtest::TestLevel();
    NavMeshGeometry b = navtest::TestLevel();
    EXPECT_EQ(a.Hash(), b.Hash());
    b.vertices[0].x += 0.001f;
    EXPECT_NE(a.Hash(), b.Hash());
    NavMeshGeometry c = navtest::TestLevel();
    c.solidBoxes.back().yawDegrees = 1;
    EXPECT_NE(a.Hash(), c.Hash());
    NavMeshSettings s1, s2;
    s2.agentRadius = 0.35f;
    EXPECT_NE(s1.Hash(), s2.Hash());
}
