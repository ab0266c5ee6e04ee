/*
 * Checks how a layer table built from JSON sets up collision filtering, and how content refers to
 * the layers it names. MatrixFromData keeps the table in place for the length of a test, so its
 * physics world starts with one ignored pair, Ghosts with Walls. Two tests look at falling bodies
 * and at changes made in a single world. The other two read layer and mask fields through a
 * ConfigReader, with accepted and with refused values.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/LayerTableScope.h"
#include "engine/physics/LayerMask.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr int kGhosts = 8;
constexpr int kWalls = 9;

// The index in the layers array is the layer number, so all 32 places are filled and those without
// a name hold an empty string.
json Table() {
    json layers = json::array();
    for (int l = 0; l < 32; ++l) layers.push_back("");
    layers[0] = "Default";
    layers[2] = "Ignore Raycast";
    layers[kGhosts] = "Ghosts";
    layers[kWalls] = "Walls";
    // The arrays are spelled out because nlohmann turns a braced list of pairs that begin with a
    // string into an object: {{"Ghosts", "Walls"}} would become a key with a value. The return
    // statement below relies on that same rule to build its object.
    json ghostsAndWalls = json::array({"Ghosts", "Walls"});
    return {{"layers", layers}, {"ignoreCollisions", json::array({ghostsAndWalls})}};
}

// The table is in place before the fixture makes its physics world.
struct WithTable {
    LayerTableScope table{Table(), "test/layers.json"};
};

// WithTable has to stay the first base: bases are constructed in the order listed and destroyed in
// reverse, so the table also outlives the physics world.
class MatrixFromData : public WithTable, public PhysicsFixture {
protected:
    GameObject* Falling(const std::string& name, float x, int layer) {
        GameObject* g = Object(name, {x, 1, 0}, layer);
        g->AddComponent<BoxCollider>();
        g->AddComponent<Rigidbody>();
        return g;
    }
};

}  // namespace

TEST_F(MatrixFromData, LayersTheTableSetsApartPassThroughEachOther) {
    Box("wall floor", {0, -0.5f, 0}, {100, 1, 100}, kWalls);
    GameObject* ghost = Falling("ghost", 0, kGhosts);
    GameObject* crate = Falling("crate", 3, 0);
    GameObject* ghostOnGhost = Falling("ghost on a ghost floor", 30, kGhosts);
    // Its top is at y = 0, and it spans x from 28 to 32. The wall floor runs under this spot as
    // well, but ghosts ignore it, so only this box can hold the ghost up.
    Box("ghost floor", {30, -0.2f, 0}, {4, 0.4f, 4}, kGhosts);
    // In 1.5 s a free fall covers about 11 m, far past the -3 asked of the ghost.
    Frames(90);
    EXPECT_LT(ghost->transform().GetPosition().y, -3.f) << "a ghost falls through the walls' floor";
    EXPECT_NEAR(crate->transform().GetPosition().y, 0.5f, 0.02f) << "a default crate lands on it";
    EXPECT_GT(ghostOnGhost->transform().GetPosition().y, 0.f) << "ghosts still meet ghosts";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kWalls, kGhosts));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kGhosts, 0));
}

TEST_F(MatrixFromData, AWorldKeepsWhatCodeChangesInItToItself) {
    physics->IgnoreLayerCollision(0, kWalls);
    physics->IgnoreLayerCollision(kGhosts, kWalls, false);
    // The shift binds tighter than &, so this reads (row >> 9) & 1; a set bit means that the two
    // layers collide.
    EXPECT_NE(LayerTable::CollisionRow(0) >> kWalls & 1u, 0u) << "the table is not changed";
    EXPECT_EQ(LayerTable::CollisionRow(kGhosts) >> kWalls & 1u, 0u);
    // Made while the table is still in place, and asked directly, so that the answers cannot come
    // from the fixture's world.
    PhysicsWorld next;
    EXPECT_FALSE(next.GetIgnoreLayerCollision(0, kWalls)) << "a world made later starts from the table";
    EXPECT_TRUE(next.GetIgnoreLayerCollision(kGhosts, kWalls));
}

TEST_F(MatrixFromData, ContentGivesALayerByNumberOrNameAndAMaskAsBitsOrAList) {
    struct Case {
        json value;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{9, kWalls}, {"Ghosts", kGhosts}, {"Default", 0}}) {
        json fields = {{"layer", c.value}};
        ConfigReader reader(fields, "test.json", "Thing", "Probe");
        // No case expects -1, so a reader that leaves the value alone cannot pass, not even for
        // layer 0.
        int layer = -1;
        LayerMask::ReadLayer(reader, "layer", layer);
        EXPECT_EQ(layer, c.expected) << c.value.dump();
        EXPECT_TRUE(reader.UnusedKeys().empty());
    }
    // A plain number is taken as the bits themselves: 6 is layers 1 and 2, not layer 6. The list
    // mixes names and numbers and gives 512 + 1 + 4 = 517. An empty list is a valid mask of 0.
    for (const Case& c :
         std::vector<Case>{{6, 6},
                           {json::array({"Walls", 0, "Ignore Raycast"}), LayerMask::GetMask({kWalls, 0, 2})},
                           {json::array(), 0}}) {
        json fields = {{"mask", c.value}};
        ConfigReader reader(fields, "test.json", "Thing", "Probe");
        int mask = -1;
        LayerMask::ReadMask(reader, "mask", mask);
        EXPECT_EQ(mask, c.expected) << c.value.dump();
        EXPECT_TRUE(reader.UnusedKeys().empty());
    }
}

TEST_F(MatrixFromData, AnUnknownLayerInContentIsRefusedWithTheFieldAndTheTable) {
    struct Case {
        const char* key;  // "layer" or "mask"
        json value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"layer", "Gohsts", "no layer is named \"Gohsts\" in test/layers.json"},
        {"layer", 32, "a layer is 0..31"},
        {"layer", json::array({"Walls"}), "expected a layer number or name"},
        {"mask", json::array({"Walls", "Gohsts"}), "no layer is named \"Gohsts\" in test/layers.json"},
        {"mask", json::array({-1}), "a layer is 0..31"},
        {"mask", json::array({true}), "expected a layer number or name"},
        {"mask", "Walls", "expected a mask number or a list of layers"},
    };
    for (const Case& c : cases) {
        json fields = {{c.key, c.value}};
        ConfigReader reader(fields, "test.json", "Thing", "Probe");
        int out = 0;
        try {
            if (std::string(c.key) == "layer")
                LayerMask::ReadLayer(reader, c.key, out);
            else
                LayerMask::ReadMask(reader, c.key, out);
            ADD_FAILURE() << c.key << " " << c.value.dump() << " was taken";
        } catch (const ContentError& e) {
            // The whole text is compared, so the field name, the object and component, and the
            // wording are all fixed by this test.
            EXPECT_EQ(std::string(e.what()),
                      std::string("test.json: object 'Thing': component Probe: field '") + c.key +
                          "': " + c.message);
        }
    }
}
