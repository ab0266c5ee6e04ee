/*
 * Checks how a JSON list of map pieces becomes colliders and drawn meshes. Each test loads an
 * object with a MapGeometry component through PrefabLoader, then probes the result with physics
 * rays, or walks the child components to count meshes, triangles and vertices. Rays show what
 * blocks and where, while the counts show that pieces are merged without being lost or drawn
 * twice. The last part feeds in broken pieces and tables and checks that the error names the right
 * place.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SurfaceTextures.h"
#include "engine/scenes/MapGeometry.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr int kAll = Physics::kAllLayers;

class MapGeometryTest : public SceneFixture {
protected:
    // A Geometry object with these pieces (a JSON list) over a 40 x 40 floor whose top is y = 0.
    MapGeometry* Build(const std::string& pieces, const std::string& extra = "") {
        // The floor is pieces[0], so the pieces passed in count from 1. The extra text lands
        // between two fields of the component and must therefore end with a comma of its own,
        // whereas the comma before the pieces is added here when there are some.
        std::string text =
            R"({ "name": "Geometry", "components": [ { "type": "MapGeometry", )" + extra +
            R"( "pieces": [ { "name": "Floor", "position": [0, -0.5, 0], "size": [40, 1, 40], "color": "#808080" })" +
            (pieces.empty() ? "" : ", " + pieces) + "] } ] }";
        GameObject* root = PrefabLoader::Instantiate(json::parse(text), "scenes/Test.json",
                                                     world.ActiveScene(), nullptr, nullptr, nullptr);
        return root->GetComponent<MapGeometry>();
    }
    // Where a ray straight down from 20 m above (x, z) first lands; NaN when it hits nothing.
    RaycastHit Down(float x, float z, int mask = kAll) {
        // NaN compares unequal to everything, so a ray that misses fails a later EXPECT_NEAR
        // instead of passing by chance with a height of 0.
        RaycastHit hit;
        if (!Physics::Raycast({x, 20, z}, {0, -1, 0}, hit, 100, mask)) hit.point.y = std::nanf("");
        return hit;
    }
};

}  // namespace

TEST_F(MapGeometryTest, SolidPiecesShareOneMeshColliderThatRaysHitWhereTheShapesAre) {
    MapGeometry* map = Build(R"(
        { "position": [5, 1, 0], "size": [2, 2, 2] },
        { "shape": "Ramp", "position": [-5, 1, 2], "size": [2, 2, 4] },
        { "position": [0, 1, 8], "rotation": [0, 90, 0], "size": [4, 2, 1] },
        { "shape": "Cylinder", "position": [10, 1.5, 10], "size": [2, 3, 2] },
        { "shape": "Mesh", "position": [-10, 0, -10], "size": [2, 2, 2],
          "vertices": [[-1, 1, -1], [1, 1, -1], [0, 1, 1]], "triangles": [0, 2, 1] })");
    GameObject& obj = map->gameObject();
    // Stops here on null, since the next line reads through the pointer.
    ASSERT_NE(map->collider(), nullptr);
    EXPECT_EQ(&map->collider()->gameObject(), &obj);
    EXPECT_EQ(obj.GetComponentsInChildren<MeshCollider>().size(), 1u) << "one hierarchy for the whole map";
    EXPECT_TRUE(obj.GetComponentsInChildren<BoxCollider>().empty());

    struct Probe {
        float x, z, y;
    };
    // Heights follow from centre and size. The ramp runs from z = 0 to 4 and climbs from 0 to 2,
    // so z = 3.9 gives 1.95. The 4 x 1 box turned by 90 degrees covers x -0.5 to 0.5 and z 6 to
    // 10, so (0, 9.5) is on it and (1.5, 8) is not. The cylinder tops out at 1.5 + 1.5 = 3. The
    // triangle's vertices at height 1 are doubled by the size of 2.
    const Probe probes[] = {
        {5, 0, 2},                        // box top
        {-5, 2, 1},                       // half way up the ramp
        {-5, 0.4f, 0.2f},                 // near its foot
        {-5, 3.9f, 1.95f}, {0, 9.5f, 2},  // inside the turned box's footprint only
        {1.5f, 8, 0},                     // inside the unturned footprint only: floor
        {10, 10, 3},                      // cylinder top
        {-10, -10, 2},                    // the mesh triangle, scaled by its size
        {15, 15, 0},                      // the floor
    };
    for (const Probe& p : probes) {
        RaycastHit hit = Down(p.x, p.z);
        EXPECT_NEAR(hit.point.y, p.y, 0.03f) << "at " << p.x << ", " << p.z;
        EXPECT_EQ(hit.gameObject, &obj);
    }
    // The floor sets the width of 40, as the other pieces lie within it, and the cylinder sets the
    // top at 3.
    Bounds b = map->WorldBounds();
    EXPECT_NEAR(b.size().x, 40, 1e-3f);
    EXPECT_NEAR(b.max.y, 3, 1e-3f);
}

// A game object has one tag and one layer, so pieces that differ from the map's cannot live in its
// collider and go to a child object. The pane is turned by 90 degrees about x to lie flat, which
// gives the downward ray a 2 x 2 target at a height of about 1.
TEST_F(MapGeometryTest, PiecesOfAnotherTagOrLayerGetTheirOwnCollider) {
    MapGeometry* map = Build(R"(
        { "name": "Container", "position": [0, 1.3, 0], "size": [2.4, 2.6, 6], "tag": "Metal" },
        { "name": "Glass", "position": [6, 1, 0], "size": [2, 2, 0.2], "rotation": [90, 0, 0], "layer": 1 })");
    RaycastHit metal = Down(0, 0);
    ASSERT_NE(metal.gameObject, nullptr);
    EXPECT_EQ(metal.gameObject->tag, "Metal");
    EXPECT_NE(metal.gameObject, &map->gameObject());
    EXPECT_EQ(metal.gameObject->transform().GetParent(), &map->transform());

    RaycastHit glass = Down(6, 0);
    ASSERT_NE(glass.gameObject, nullptr);
    EXPECT_EQ(glass.gameObject->layer(), 1);
    // With layer 1 masked out the ray must reach the floor. This shows that the pane was moved out
    // of the map's own collider, not copied.
    RaycastHit through = Down(6, 0, kAll & ~LayerMask::Bit(1));
    EXPECT_NEAR(through.point.y, 0, 1e-3f);
    EXPECT_EQ(through.gameObject, &map->gameObject());
    // One for the floor, one for the metal tag and one for layer 1.
    EXPECT_EQ(map->gameObject().GetComponentsInChildren<MeshCollider>().size(), 3u);
}

TEST_F(MapGeometryTest, SceneryIsOnlyDrawnAndInvisibleWallsOnlyCollide) {
    // Each piece differs in one property that decides whether it blocks, whether it is drawn and
    // which mesh it may join. The barrier is 10 tall around y = 5, so its top is at 10.
    MapGeometry* map = Build(R"(
        { "name": "Far Hill", "position": [300, 5, 0], "size": [50, 10, 50], "solid": false },
        { "name": "Bush", "position": [3, 0.5, 3], "size": [1, 1, 1], "solid": false },
        { "name": "Barrier", "position": [-3, 5, -3], "size": [1, 10, 1], "visible": false },
        { "name": "Lamp", "position": [0, 3, 0], "size": [0.3, 0.3, 0.3], "emissive": [1, 1, 0.6] },
        { "name": "Pane", "position": [8, 1, 0], "size": [2, 2, 0.1], "color": [0.6, 0.8, 1, 0.4] },
        { "name": "Kerb", "position": [5, 0.1, 5], "size": [3, 0.2, 0.5] })");
    EXPECT_NEAR(Down(3, 3).point.y, 0, 1e-3f) << "scenery does not block";
    EXPECT_NEAR(Down(-3, -3).point.y, 10, 1e-3f) << "an invisible wall does";

    // Floor, bush and kerb merge; the far hill lies in another cell; the lamp glows; the pane blends.
    EXPECT_EQ(map->renderMeshCount(), 4u);
    // Totals the triangles over all meshes, so a piece that was dropped or merged twice shows up
    // even when the number of meshes is right. A box has 12 triangles.
    size_t drawnTriangles = 0;
    for (MeshRenderer* r : map->gameObject().GetComponentsInChildren<MeshRenderer>())
        drawnTriangles += r->mesh()->TriangleCount();
    EXPECT_EQ(drawnTriangles, 12u * 6) << "every visible box once, the barrier not at all";

    // The hill spans x 275 to 325 and the floor ends at 20, so a maximum below 30 shows that the
    // hill was left out. The top of 10 is then the barrier's.
    Bounds b = map->WorldBounds();
    EXPECT_LT(b.max.x, 30) << "scenery stays out of the playable space";
    EXPECT_NEAR(b.max.y, 10, 1e-3f) << "an invisible wall is part of it";
}

TEST_F(MapGeometryTest, PaletteNamesColourTheMergedMesh) {
    MapGeometry* map =
        Build(R"({ "name": "Wall", "position": [0, 1, 5], "size": [4, 2, 0.5], "color": "brick" })",
              R"("palette": { "brick": "#a04020" },)");
    // Merging loses track of which piece a vertex came from, so the wall's top is found by its
    // upward normal and its height of 2; the floor's top at 0 is passed over. The flag keeps the
    // test from succeeding when no vertex matches.
    bool found = false;
    for (MeshRenderer* r : map->gameObject().GetComponentsInChildren<MeshRenderer>())
        for (const Vertex& v : r->mesh()->Vertices())
            if (v.normal.y > 0.99f && v.position.y > 1.99f) {
                found = true;
                // 0xa0 is 160, so red is 160 / 255, about 0.627. The vertex holds the written
                // value with no gamma conversion.
                EXPECT_NEAR(v.color.r, 0xa0 / 255.f, 1e-4f);
                EXPECT_NEAR(v.color.g, 0x40 / 255.f, 1e-4f);
            }
    EXPECT_TRUE(found) << "the wall's top face is drawn";
}

// Surfaces ride on the vertices, so textured pieces still merge into one mesh per cell.
TEST_F(MapGeometryTest, SurfacesComeFromThePaletteTableOrThePieceAndMergeIntoOneMesh) {
    // Index 0 means a plain surface, as the floor's count below shows. If "brick" were 0 too, the
    // wall would be counted with the floor.
    ASSERT_GT(SurfaceTextures::Index("brick"), 0) << "the build paints the surface list";
    // The wall gets its surface by way of its colour name: "red" leads to "brick" in the table.
    // The shed has the same colour, but its own field takes precedence over the table.
    MapGeometry* map =
        Build(R"({ "name": "Wall", "position": [0, 1, 5], "size": [4, 2, 0.5], "color": "red" },
                                { "name": "Shed", "position": [5, 1, 5], "size": [2, 2, 2], "color": "red",
                                  "surface": "metal" })",
              R"("palette": { "red": "#a04020" }, "surfaces": { "red": "brick" },)");
    std::map<int, int> bySurface;
    size_t meshes = 0;
    for (MeshRenderer* r : map->gameObject().GetComponentsInChildren<MeshRenderer>()) {
        ++meshes;
        EXPECT_TRUE(r->isStatic) << "map meshes keep their shadows";
        for (const Vertex& v : r->mesh()->Vertices()) bySurface[static_cast<int>(v.surface)]++;
    }
    EXPECT_EQ(meshes, 1u);
    // A box has 24 vertices, four for each of its six faces, because corners are not shared
    // between faces with different normals.
    EXPECT_EQ(bySurface[0], 24) << "the floor is plain";
    EXPECT_EQ(bySurface[SurfaceTextures::Index("brick")], 24);
    EXPECT_EQ(bySurface[SurfaceTextures::Index("metal")], 24);
}

TEST_F(MapGeometryTest, ASurfaceTableEntryMustNameAPaletteColourAndAKnownSurface) {
    struct Case {
        const char* extra;
        const char* message;
    };
    // The first entry has a key missing from the palette, the second a value that is no surface.
    // No piece besides the floor is built, and the floor's colour is given directly, so the error
    // can come from the table alone.
    const Case cases[] = {
        {R"("palette": { "red": "#a04020" }, "surfaces": { "blue": "brick" },)", "no colour named 'blue'"},
        {R"("palette": { "red": "#a04020" }, "surfaces": { "red": "marble" },)",
         "no surface is named 'marble'"},
    };
    for (const Case& c : cases) {
        try {
            Build("", c.extra);
            // Records the failure and goes on, so the second case is still tried.
            ADD_FAILURE() << "accepted " << c.extra;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(MapGeometryTest, WaterIsATaggedVolumeWithASurfaceAndAFloorAShotReaches) {
    constexpr int kWaterLayer = 18;
    // A pool cut into the floor: the surface at y = -0.5, 2 m deep.
    std::string text = R"({ "name": "Geometry", "components": [ { "type": "MapGeometry",
        "waterTag": "Water", "waterLayer": 18, "pieces": [
        { "position": [-12, -2, 0], "size": [16, 4, 40] }, { "position": [12, -2, 0], "size": [16, 4, 40] },
        { "position": [0, -2, -12], "size": [8, 4, 16] }, { "position": [0, -2, 12], "size": [8, 4, 16] },
        { "shape": "Water", "name": "Pool", "position": [0, -1.5, 0], "size": [8, 2, 8] },
        { "shape": "Water", "name": "Ice Pond", "position": [12, 1, 12], "size": [4, 1, 4], "trigger": false,
          "floor": false, "layer": 4 } ] } ] })";
    // Loaded directly because Build would lay its floor at y = 0 over the pool. The four slabs
    // leave an 8 x 8 hole with nothing beneath it. The pool fills that hole from -1.5 + 1 = -0.5
    // down to -2.5, so a floor at its bottom can come from the water piece alone.
    GameObject* root = PrefabLoader::Instantiate(json::parse(text), "scenes/Test.json", world.ActiveScene(),
                                                 nullptr, nullptr, nullptr);
    Transform* pool = root->transform().Find("Pool");
    ASSERT_NE(pool, nullptr);
    GameObject& water = pool->gameObject();
    EXPECT_EQ(water.tag, "Water");
    EXPECT_EQ(water.layer(), kWaterLayer);
    auto* volume = water.GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr);
    // The pool sets no "trigger" field, so this is the default for water. The pond switches it
    // off.
    EXPECT_TRUE(volume->isTrigger());
    auto* surface = water.GetComponent<MeshRenderer>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->material.IsTransparent());

    RaycastHit hit;
    // The mask includes the water layer, and the ray reports the volume although it is a trigger.
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, hit, 100, kAll));
    EXPECT_EQ(hit.collider, volume) << "a shot first meets the surface";
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-3f);
    RaycastHit bottom;
    // Continues from the point just hit with the water layer left out, since the volume would
    // otherwise stand in the way. The hit belongs to the root object, so the pool's floor is part
    // of the map's shared collider and not of the water object.
    int liquidMask = kAll & ~LayerMask::Bit(kWaterLayer);
    ASSERT_TRUE(Physics::Raycast(hit.point, {0, -1, 0}, bottom, 100, liquidMask));
    EXPECT_NEAR(bottom.point.y, -2.5f, 1e-3f) << "and its second ray reaches the floor under the volume";
    EXPECT_EQ(bottom.gameObject, root);

    // The pond asks for layer 4 although the component's waterLayer is 18. Its top is at 1 + 0.5 =
    // 1.5.
    GameObject* ice = &root->transform().Find("Ice Pond")->gameObject();
    EXPECT_EQ(ice->layer(), 4) << "a piece's own layer wins";
    EXPECT_FALSE(ice->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_NEAR(Down(12, 12).point.y, 1.5f, 1e-3f) << "a solid water volume is stood on";
}

// With no waterTag or waterLayer on the component and none on the piece, the water falls back to
// the tag and layer of the object that holds the map.
TEST_F(MapGeometryTest, WaterWithoutATagOrLayerOfItsOwnTakesTheObjects) {
    std::string text =
        R"({ "name": "Geometry", "tag": "Metal", "layer": 7, "components": [ { "type": "MapGeometry",
        "pieces": [ { "shape": "Water", "name": "Pool", "position": [0, -1, 0], "size": [8, 2, 8] } ] } ] })";
    GameObject* root = PrefabLoader::Instantiate(json::parse(text), "scenes/Test.json", world.ActiveScene(),
                                                 nullptr, nullptr, nullptr);
    GameObject& water = root->transform().Find("Pool")->gameObject();
    EXPECT_EQ(water.tag, "Metal");
    EXPECT_EQ(water.layer(), 7);
}

namespace {

// The label becomes the test's name, and the message is matched as a part of the full error text.
struct BrokenPiece {
    const char* label;
    const char* piece;
    const char* message;
};

// The piece under test comes second in the list, hence pieces[1], and its name follows in quotes
// when it has one. The messages that list known shapes or surfaces stop early, so adding an entry
// further down such a list does not break them.
const BrokenPiece kBrokenPieces[] = {
    {"UnknownShape", R"({ "shape": "Cone" })",
     "component MapGeometry: pieces[1]: field 'shape': 'Cone' is not one of Box, Ramp"},
    {"UnknownField", R"({ "name": "Wall", "colour": "#ffffff" })",
     "component MapGeometry: pieces[1] \"Wall\": field 'colour': unknown field"},
    {"MissingPaletteColour", R"({ "color": "teal" })",
     "pieces[1]: field 'color': no colour named 'teal' in the palette"},
    {"ZeroSize", R"({ "size": [1, 0, 1] })", "pieces[1]: field 'size': sizes must be above 0"},
    {"TriangleOutOfRange",
     R"({ "shape": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 3] })",
     "vertex number 3 is out of range"},
    {"VerticesOnABox", R"({ "vertices": [[0,0,0]] })", "only Mesh pieces take vertices"},
    {"BadLayer", R"({ "layer": 40 })", "pieces[1]: field 'layer': 40 is outside -1..31"},
    {"MistypedFlag", R"({ "name": "Wall", "solid": "yes" })",
     "pieces[1] \"Wall\": field 'solid': expected true or false"},
    {"NotAnObject", R"(12)", "component MapGeometry: pieces[1]: expected an object"},
    {"UnknownSurface", R"({ "name": "Wall", "surface": "marble" })",
     "pieces[1] \"Wall\": field 'surface': no surface is named 'marble' (known: concrete, brick"},
    {"UnknownTag", R"({ "name": "Wall", "tag": "Metall" })",
     "pieces[1] \"Wall\": field 'tag': no tag is named 'Metall'"},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time, as SceneFixture already supplies it.
class BrokenPieceTest : public SceneFixture, public ::testing::WithParamInterface<BrokenPiece> {};

}  // namespace

TEST_P(BrokenPieceTest, IsRefusedNamingTheFileObjectAndPiece) {
    // The empty first piece is valid and builds from defaults. An index of 1 in the error
    // therefore shows that the loader points at the faulty piece and not simply at the start of
    // the list.
    std::string text = R"({ "name": "Geometry", "components": [ { "type": "MapGeometry", "pieces": [ {}, )" +
                       std::string(GetParam().piece) + "] } ] }";
    try {
        PrefabLoader::Instantiate(json::parse(text), "scenes/Test.json", world.ActiveScene(), nullptr,
                                  nullptr, nullptr);
        FAIL() << "a broken piece was built";
    } catch (const ContentError& e) {
        std::string what = e.what();
        // rfind limited to position 0 tests for a prefix: the error must open with the file and
        // the object, while the piece's message may come anywhere after that.
        EXPECT_EQ(what.rfind("scenes/Test.json: object 'Geometry'", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(MapGeometry, BrokenPieceTest, ::testing::ValuesIn(kBrokenPieces),
                         [](const auto& info) { return std::string(info.param.label); });
