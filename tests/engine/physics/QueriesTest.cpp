/*
 * Checks what rays, sweeps and overlap tests report: which collider, at what distance, and under
 * which layer mask and trigger setting. Most tests place a few shapes at known positions, call the
 * static Physics functions and compare the hit with distances worked out by hand. Queries can run
 * before any frame does; tests that move or destroy an object first step one frame so that physics
 * takes up the change. The last test asks the same functions in a world that has no physics
 * system.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/LayerTable.h"
#include "engine/physics/StaticMeshBuilder.h"

using namespace engine;

namespace {

class Queries : public PhysicsFixture {};

// Four thin walls across the +Z axis, one per layer, nearest first.
struct LayeredWalls : Queries {
    void SetUp() override {
        // The walls are 0.2 thick, so each near face lies 0.1 before the wall's z: 1.9, 3.9, 5.9
        // and 7.9. The distances in the tests below come from this.
        Box("wall0", {0, 0, 2}, {4, 4, 0.2f}, LayerTable::kDefaultLayer);
        Box("wall2", {0, 0, 4}, {4, 4, 0.2f}, LayerTable::kIgnoreRaycastLayer);
        Box("wall11", {0, 0, 6}, {4, 4, 0.2f}, 11);
        Box("wall13", {0, 0, 8}, {4, 4, 0.2f}, 13);
    }
};

struct MaskCase {
    const char* name;
    int mask;
    const char* firstHit;  // nullptr: nothing
};

TEST_F(LayeredWalls, RayMaskDecidesWhichWallIsHitFirst) {
    const std::vector<MaskCase> cases = {
        {"default mask skips ignore-raycast", Physics::kDefaultRaycastLayers, "wall0"},
        {"every layer", Physics::kAllLayers, "wall0"},
        {"only layer 2", LayerMask::GetMask({2}), "wall2"},
        {"player and characters", LayerMask::GetMask({11, 13}), "wall11"},
        {"layer 13 only", LayerMask::GetMask({13}), "wall13"},
        {"default without 0", Physics::kDefaultRaycastLayers & ~LayerMask::Bit(0), "wall11"},
        {"an empty layer", LayerMask::GetMask({5}), nullptr},
        {"nothing", LayerMask::kNothing, nullptr},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask);
        // Asserted before the hit is read, because gameObject and collider mean something only
        // after a successful cast.
        ASSERT_EQ(got, c.firstHit != nullptr) << c.name;
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name, c.firstHit) << c.name;
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>()) << c.name;
        EXPECT_EQ(hit.transform, &hit.gameObject->transform()) << c.name;
        float wallZ = hit.gameObject->transform().GetPosition().z;
        EXPECT_NEAR(hit.distance, wallZ - 0.1f, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.z, wallZ - 0.1f, 1e-3f) << c.name;
        // The normal points back toward the start of the ray, against its +Z direction.
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f) << c.name;
    }
}

TEST_F(LayeredWalls, MaxDistanceStopsShortOfFartherWalls) {
    // The first near face is at 1.9, so 1.8 falls short of it and 1.95 just reaches it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.8f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.95f));
    // A direction is normalized; a zero one hits nothing.
    RaycastHit hit;
    // Given a direction of length 10, the distance is still 1.9 in world units, not 0.19 in
    // lengths of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 10}, hit, 100));
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit, 100));
}

TEST_F(LayeredWalls, RaycastAllIsSortedByDistanceAndHonoursTheMask) {
    // Cast from the far side back toward the origin, so sorting by distance gives the reverse of
    // the order in which the walls were made.
    auto hits = Physics::RaycastAll({0, 0, 10}, {0, 0, -1}, 100, Physics::kAllLayers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name);
    EXPECT_EQ(names, (std::vector<std::string>{"wall13", "wall11", "wall2", "wall0"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    // Without a mask the default applies, which leaves out the ignore-raycast layer and with it
    // wall2.
    hits = Physics::RaycastAll({0, 0, 10}, {0, 0, -1}, 100);
    names.clear();
    for (auto& h : hits) names.push_back(h.gameObject->name);
    EXPECT_EQ(names, (std::vector<std::string>{"wall13", "wall11", "wall0"}));
}

TEST_F(LayeredWalls, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // The segment lies wholly between wall0, which ends at 2.1, and wall2, which begins at 3.9, so
    // even the full mask finds nothing.
    EXPECT_FALSE(Physics::Linecast({0, 0, 2.5f}, {0, 0, 3.5f}, hit, Physics::kAllLayers));
    // Passes through wall2, which the default mask skips, and ends beyond the near face of wall11
    // at 5.9.
    ASSERT_TRUE(Physics::Linecast({0, 0, 2.5f}, {0, 0, 7}, hit));
    EXPECT_EQ(hit.gameObject->name, "wall11");
}

struct TriggerCase {
    const char* name;
    bool globalHitsTriggers;
    QueryTriggerInteraction q;
    const char* firstHit;
};

TEST_F(Queries, TriggersAreHitOrIgnoredAsAsked) {
    Box("trigger", {0, 0, 2}, {4, 4, 0.2f}, 0, true);
    Box("solid", {0, 0, 4}, {4, 4, 0.2f});
    const std::vector<TriggerCase> cases = {
        {"global default hits triggers", true, QueryTriggerInteraction::UseGlobal, "trigger"},
        {"global off", false, QueryTriggerInteraction::UseGlobal, "solid"},
        {"ignore overrides global on", true, QueryTriggerInteraction::Ignore, "solid"},
        {"collide overrides global off", false, QueryTriggerInteraction::Collide, "trigger"},
    };
    // Has to come before the loop, which changes the setting: triggers are expected to be included
    // until a test says otherwise.
    EXPECT_TRUE(Physics::queriesHitTriggers());
    for (const auto& c : cases) {
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, c.q)) << c.name;
        EXPECT_EQ(hit.gameObject->name, c.firstHit) << c.name;
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 100, Physics::kAllLayers, c.q))
            << c.name;
        EXPECT_EQ(hit.gameObject->name, c.firstHit) << c.name;
        auto inside = Physics::OverlapSphere({0, 0, 2}, 0.5f, Physics::kAllLayers, c.q);
        // The sphere reaches z = 2.5 at most and the solid wall begins at 3.9, so the trigger is
        // the only thing it can list: one result when triggers count, none when they do not.
        EXPECT_EQ(inside.size(), std::string(c.firstHit) == "trigger" ? 1u : 0u) << c.name;
    }
}

TEST_F(Queries, SphereSweepReportsTheFirstSurfaceItTouches) {
    // A small ball right on the line and a big one off it whose surface comes first.
    Sphere("onLine", {0, 0, 10}, 0.5f);
    Sphere("offLine", {1.2f, 0, 6}, 1.f);
    RaycastHit hit;
    // The big ball covers x from 0.2 to 2.2, so a thin ray along x = 0 slips past it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name, "onLine");

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject->name, "offLine");
    // Centres 1.5 apart at contact: the sweep stops at z = 6 - sqrt(1.5^2 - 1.2^2).
    EXPECT_NEAR(hit.distance, 6.f - 0.9f, 0.02f);
    // The reported point is the contact on the ball's surface, one radius from its centre, and not
    // the centre of the swept sphere.
    EXPECT_NEAR(glm::length(hit.point - Vector3(1.2f, 0, 6)), 1.f, 0.02f);
    // The sweep passes on the -X side of the ball, and the normal points from the ball toward it.
    EXPECT_LT(hit.normal.x, 0);

    // A thinner sphere passes the big ball and reaches the small one.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject->name, "onLine");
    // With radius 0.1 contact with the big ball needs centres within 1.1, but they pass 1.2 apart.
    // The small ball is met at 10 - 0.5 - 0.1 = 9.4.
    EXPECT_NEAR(hit.distance, 9.4f, 0.02f);
    // Radius zero is a ray.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject->name, "onLine");
}

TEST_F(Queries, SweepStartingInTheFloorStillFindsTheWallBeyond) {
    Floor();
    Box("wall", {0, 2, 8}, {4, 4, 0.2f});
    // Pitched down, the centre's ray meets the floor 4 m ahead; the sphere already touches the
    // floor at the start, so the floor is passed over and the wall is the first hit.
    Vector3 dir = glm::normalize(Vector3(0, -0.05f, 1));
    RaycastHit hit;
    // The ray starts 0.2 above the floor and sinks 0.05 per metre, which gives the 4 m. The sphere
    // below has radius 0.3 at the same height, so it begins 0.1 deep in the floor.
    ASSERT_TRUE(Physics::Raycast({0, 0.2f, 0}, dir, hit));
    EXPECT_EQ(hit.gameObject->name, "floor");
    ASSERT_TRUE(Physics::SphereCast({0, 0.2f, 0}, 0.3f, dir, hit, 100));
    EXPECT_EQ(hit.gameObject->name, "wall");
    // The near face of the wall: 8 - 0.1.
    EXPECT_NEAR(hit.point.z, 7.9f, 0.02f);
}

TEST_F(Queries, CapsuleSweepUsesItsWholeLength) {
    // The bar covers y from 1.4 to 1.6. The two points of a capsule cast are the centres of its
    // end spheres, so with radius 0.3 the short one reaches y = 0.8 and the tall one 1.8.
    Box("high", {0, 1.5f, 5}, {1, 0.2f, 0.2f});
    RaycastHit hit;
    // Short capsule below the bar misses it; a tall one catches it.
    EXPECT_FALSE(Physics::CapsuleCast({0, 0, 0}, {0, 0.5f, 0}, 0.3f, {0, 0, 1}, hit, 20));
    ASSERT_TRUE(Physics::CapsuleCast({0, 0, 0}, {0, 1.5f, 0}, 0.3f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject->name, "high");
    EXPECT_NEAR(hit.distance, 5.f - 0.1f - 0.3f, 0.02f);
}

TEST_F(Queries, QueriesIgnoreCollidersTheyStartInside) {
    Box("ahead", {0, 0, 5}, {2, 2, 0.2f});
    const std::vector<std::string> shapes = {"sphere", "box", "capsule"};
    for (const std::string& shape : shapes) {
        GameObject* g = Object(shape, {0, 0, 0});
        if (shape == "sphere") g->AddComponent<SphereCollider>()->SetRadius(1);
        if (shape == "box") g->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        // Direction 2 lays the capsule along Z, the axis of the casts.
        if (shape == "capsule") g->AddComponent<CapsuleCollider>()->SetDirection(2);
        RaycastHit hit;
        // Starts off centre but still inside the shape, so the surface in front of it is met from
        // within and must not count as a hit.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0.2f}, {0, 0, 1}, hit)) << shape;
        EXPECT_EQ(hit.gameObject->name, "ahead") << shape;
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0.2f}, 0.2f, {0, 0, 1}, hit, 100)) << shape;
        EXPECT_EQ(hit.gameObject->name, "ahead") << shape;
        Destroy(g);
        // The destroy takes effect at the end of a frame; without this one the old shape would
        // still be around the origin when the next is tested.
        Frames(1);
    }
}

TEST_F(Queries, InfiniteRaysReachAcrossTheWorld) {
    Box("far", {0, 0, 800}, {4, 4, 1});
    RaycastHit hit;
    // No maximum distance is given, so the default has to reach the near face at 800 - 0.5 =
    // 799.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 799.5f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(Queries, OverlapSphereListsEachColliderInRangeOnce) {
    Sphere("near0", {1, 0, 0}, 0.5f, 0);
    Sphere("near13", {0, 1, 0}, 0.5f, 13);
    Sphere("far13", {0, 5, 0}, 0.5f, 13);
    Box("edge11", {0, 0, -2.2f}, {1, 1, 1}, 11);  // its face is 1.7 away
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name);
        // Sorted by name, so the test does not depend on the order in which the query lists
        // colliders. A collider listed twice would still show as an extra name.
        std::sort(out.begin(), out.end());
        return out;
    };
    struct Case {
        float radius;
        int mask;
        std::vector<std::string> expected;
    };
    // Distances are to the surface, not the centre: the near balls begin at 0.5, the box face at
    // 1.7 and the far ball at 4.5. So 0.4 finds nothing, 1.8 adds the box, and 5 takes in far13
    // although its centre is exactly 5 away.
    const std::vector<Case> cases = {
        {1.f, Physics::kAllLayers, {"near0", "near13"}},
        {1.f, LayerMask::GetMask({13}), {"near13"}},
        {1.8f, Physics::kAllLayers, {"edge11", "near0", "near13"}},
        {1.8f, LayerMask::GetMask({11, 0}), {"edge11", "near0"}},
        {0.4f, Physics::kAllLayers, {}},
        {5.f, LayerMask::GetMask({13}), {"far13", "near13"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, c.radius, c.mask)), c.expected) << c.radius;
}

TEST_F(Queries, HitsOnABodyNameTheColliderThatWasHit) {
    GameObject* crate = Object("crate", {0, 0, 5});
    auto* body = crate->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* low = crate->AddComponent<BoxCollider>();
    GameObject* lid = Object("lid", {0, 0, 0});
    lid->transform().SetParent(&crate->transform(), false);
    // Relative to the crate, so the lid ends up at (0, 2, 5) in the world.
    lid->transform().SetLocalPosition({0, 2, 0});
    auto* top = lid->AddComponent<SphereCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, low);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(low->attachedRigidbody(), body);
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, top);
    // The hit names the child that carries the collider, while its transform is that of the body,
    // here the parent crate. Code that wants the part that was struck has to use gameObject or
    // collider.
    EXPECT_EQ(hit.gameObject, lid);
    EXPECT_EQ(hit.transform, &crate->transform());
    // The sphere keeps its default radius of 0.5: 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::SphereCast({0, 2, 0}, 0.2f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, top);
    // Covers y from 0.4 to 1.6, which touches the crate's top at 0.5 and the underside of the lid
    // at 1.5. Two results for one body show that overlaps list colliders, not bodies.
    auto touching = Physics::OverlapSphere({0, 1, 5}, 0.6f);
    EXPECT_EQ(touching.size(), 2u);
}

TEST_F(Queries, StaticCollidersFollowTheirObjectAndLayer) {
    BoxCollider* box = Box("moved", {0, 0, 5}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->transform().SetPosition({3, 0, 5});
    // A moved static collider is brought up to date when the world steps, so the casts come after
    // a frame. The layer and scale changes below wait for one in the same way.
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));

    box->gameObject().SetLayer(LayerTable::kIgnoreRaycastLayer);
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({2})));

    box->transform().SetLocalScale({1, 1, 8});
    Frames(1);
    RaycastHit hit;
    // The box, 1 deep and scaled by 8, now covers z from 1 to 9. It is still on the ignore-raycast
    // layer, hence the full mask.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers));
    EXPECT_NEAR(hit.distance, 1.f, 1e-3f);
}

TEST_F(Queries, InactiveObjectsLeaveQueriesAndComeBack) {
    BoxCollider* box = Box("door", {0, 0, 5}, {2, 2, 0.2f});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject().SetActive(false);
    // No frame is run here: switching an object or a collider off or on shows in queries at once,
    // unlike a move or a destroy.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The object stays active; this switches off only the component, which is a separate way out
    // of the queries.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Queries, DestroyedColliderIsGoneFromQueriesAfterTheFrame) {
    BoxCollider* box = Box("crate", {0, 0, 5}, {2, 2, 2});
    Destroy(&box->gameObject());
    // Destruction is deferred: until the frame ends the collider is still there.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The box was the only collider, so zero shows that physics has let go of it as well, rather
    // than merely failing to hit it.
    EXPECT_EQ(physics->colliderCount(), 0u);
}

TEST_F(Queries, MergedMapMeshAnswersLikeSeparateBoxes) {
    // One box given in world space, with yaw in degrees around Y. The same values feed both the
    // merged mesh and the separate boxes, so any difference in the answers comes from the
    // colliders.
    struct Piece {
        Vector3 center, size;
        float yaw;
    };
    const std::vector<Piece> pieces = {
        {{0, 1, 6}, {4, 2, 0.3f}, 0}, {{5, 1, 0}, {0.3f, 2, 6}, 0}, {{-4, 0.5f, -3}, {1, 1, 1}, 45}};
    StaticMeshBuilder builder;
    GameObject* boxes = Object("boxes", {0, 0, 0}, 1);
    // Keeps the separate boxes out of the queries while the mesh is asked; the two versions fill
    // the same space and must not be active together.
    boxes->SetActive(false);
    for (const auto& p : pieces) {
        builder.AddBox(p.center, p.size, math::Euler(0, p.yaw, 0));
        GameObject* g = Object("box", p.center, 1);
        g->transform().SetParent(&boxes->transform());
        g->transform().SetEulerAngles({0, p.yaw, 0});
        g->AddComponent<BoxCollider>()->SetSize(p.size);
    }
    GameObject* map = Object("map", {0, 0, 0}, 1);
    auto* mesh = map->AddComponent<MeshCollider>();
    mesh->SetMesh(builder.vertices(), builder.indices());
    // Three boxes of 12 triangles each.
    EXPECT_EQ(mesh->triangleCount(), 36u);

    // Three rays hit and two miss. The third runs through the centre of the box turned by 45
    // degrees, and its direction is not of unit length. The fourth finds nothing on its side, and
    // the last passes at y = 3 above the 2 high walls.
    const std::vector<std::pair<Vector3, Vector3>> rays = {{{0, 1, 0}, {0, 0, 1}},
                                                           {{0, 1, 0}, {1, 0, 0}},
                                                           {{0, 0.5f, 0}, {-1, 0, -0.75f}},
                                                           {{0, 1, 0}, {0, 0, -1}},
                                                           {{0, 3, 0}, {0, 0, 1}}};
    std::vector<std::pair<bool, float>> fromMesh;
    for (auto& [o, d] : rays) {
        RaycastHit hit;
        bool got = Physics::Raycast(o, d, hit, 50);
        // A miss is stored with distance 0; the second pass compares distances only where both
        // casts hit.
        fromMesh.push_back({got, got ? hit.distance : 0.f});
        if (got) {
            EXPECT_EQ(hit.collider, mesh);
        }
    }
    // Swaps the two versions, so the second round of the same rays can meet only the box
    // colliders.
    map->SetActive(false);
    boxes->SetActive(true);
    for (size_t i = 0; i < rays.size(); ++i) {
        RaycastHit hit;
        bool got = Physics::Raycast(rays[i].first, rays[i].second, hit, 50);
        // Asserted, not expected, so that the stored distance is compared only when both rounds
        // agree on a hit.
        ASSERT_EQ(got, fromMesh[i].first) << i;
        if (got) {
            EXPECT_NEAR(hit.distance, fromMesh[i].second, 1e-3f) << i;
        }
    }
}

TEST_F(Queries, MeshRejectsBrokenIndicesAndKeepsItsTriangles) {
    GameObject* g = Object("map", {0, 0, 0});
    auto* mesh = g->AddComponent<MeshCollider>();
    mesh->SetMesh({{-1, 0, 5}, {1, 0, 5}, {0, 2, 5}}, {0, 1, 2});
    // Two indices do not make a triangle; the next call has three, but one names vertex 3 where
    // there is only vertex 0.
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0, 3}), std::invalid_argument);
    // The indices have to be checked before the old mesh is given up: after both throws the first
    // triangle is still there and can be hit.
    EXPECT_EQ(mesh->triangleCount(), 1u);
    EXPECT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}));
}

// Does not use the fixture, so the world has no PhysicsWorld. The ray would otherwise meet the box
// at the origin; here a collider can still be added, and queries answer with no hit or an empty
// list instead of failing.
TEST(PhysicsWithoutWorld, QueriesFindNothing) {
    World world;
    GameObject* g = world.ActiveScene().CreateGameObject("lonely");
    g->AddComponent<BoxCollider>();
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2).empty());
}

}  // namespace
