/*
 * Checks the loading of a layer table: the names of 32 layers, the list of tags and the pairs of
 * layers that don't collide. Helpers build one valid table, and the broken ones are that table
 * with a single entry replaced. LayerTable is static state shared by the whole test program, so
 * the fixture holds a LayerTableScope, which starts each test with the engine's names only and
 * puts the former table back afterwards. The refusal tests load the valid table first, so they can
 * also show that a failed load changes nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LayerTableScope.h"
#include "engine/core/ContentError.h"
#include "engine/core/LayerTable.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// A layer list with the engine's two names and `names` on top.
json Layers(const std::map<int, std::string>& names) {
    // The given names are written last and may overwrite the engine's own: {0, "World"} renames
    // layer 0 and {0, ""} blanks it. The broken tables rely on this.
    json list = json::array();
    for (int l = 0; l < 32; ++l) list.push_back("");
    list[0] = "Default";
    list[2] = "Ignore Raycast";
    for (const auto& [layer, name] : names) list[static_cast<size_t>(layer)] = name;
    return list;
}

// Lists of layer names (spelt out: two names in braces would read as a JSON object).
json Pairs(const std::vector<std::vector<std::string>>& pairs) {
    json list = json::array();
    for (const auto& pair : pairs) list.push_back(json(pair));
    return list;
}

// A valid table, used as it is and as the base of the broken ones. It sets layer 31 apart from
// layers 9 and 0, so row 31 of the collisions lacks bits 9 and 0.
json GoodTable() {
    return {{"layers", Layers({{8, "Bots"}, {9, "Walls"}, {31, "Ghosts"}})},
            {"tags", json::array({"Enemy", "Loot"})},
            {"ignoreCollisions", Pairs({{"Ghosts", "Walls"}, {"Ghosts", "Default"}})}};
}

// One refused table. The message is compared as the beginning of the error text, so anything that
// follows it is not checked.
struct BrokenTable {
    const char* label;
    json table;
    const char* message;
};

std::vector<BrokenTable> BrokenTables() {
    // Replaces one entry of a valid table, or adds it when the key is new, as with "masks".
    // Everything else stays valid, so the refusal can only come from the entry under test.
    auto with = [](const char* key, json value) {
        json t = GoodTable();
        t[key] = std::move(value);
        return t;
    };
    // Two faults that Layers can't express: a list cut to 31 entries, and a number where a name
    // belongs.
    json shortList = Layers({});
    shortList.erase(shortList.end() - 1);
    json numbered = Layers({});
    numbered[5] = 5;
    return {
        {"UnknownField", with("masks", json::object()), "test/layers.json: unknown field 'masks'"},
        {"NotAnObject", json::array(), "test/layers.json: expected an object"},
        {"ThirtyOneLayers", with("layers", shortList),
         "test/layers.json: layers: expected a list of 32 names"},
        {"ANumberForAName", with("layers", numbered), "test/layers.json: layers[5]: a layer name is a text"},
        {"ANameTwice", with("layers", Layers({{8, "Bots"}, {20, "Bots"}})),
         "test/layers.json: layers[20]: \"Bots\" already names layer 8"},
        {"AnEngineNameElsewhere", with("layers", Layers({{7, "Ignore Raycast"}})),
         "test/layers.json: layers[7]: \"Ignore Raycast\" already names layer 2"},
        {"TheDefaultLayerRenamed", with("layers", Layers({{0, "World"}})),
         "test/layers.json: layers[0]: layer 0 is the engine's \"Default\""},
        {"TheDefaultLayerLeftOut", with("layers", Layers({{0, ""}})),
         "test/layers.json: layers[0]: layer 0 is the engine's \"Default\""},
        {"AnEmptyTag", with("tags", json::array({"Enemy", ""})),
         "test/layers.json: tags[1]: a tag is a text that is not empty"},
        {"ATagTwice", with("tags", json::array({"Enemy", "Loot", "Enemy"})),
         "test/layers.json: tags[2]: \"Enemy\" is listed twice"},
        {"AnEngineTag", with("tags", json::array({"Untagged"})),
         "test/layers.json: tags[0]: \"Untagged\" is one of the engine's tags"},
        {"APairOfAnUnknownLayer", with("ignoreCollisions", Pairs({{"Bots", "Bost"}})),
         "test/layers.json: ignoreCollisions[0]: no layer is named \"Bost\""},
        {"APairTwice", with("ignoreCollisions", Pairs({{"Bots", "Walls"}, {"Walls", "Bots"}})),
         "test/layers.json: ignoreCollisions[1]: \"Bots\" and \"Walls\" are listed twice"},
        {"APairOfThree", with("ignoreCollisions", Pairs({{"Bots", "Walls", "Ghosts"}})),
         "test/layers.json: ignoreCollisions[0]: expected two layer names"},
    };
}

class LayerTableTest : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so tests may call Load and Reset directly
    // without leaving their table to the next test.
    LayerTableScope scope_;
};

// Takes the parameter from WithParamInterface and not from TestWithParam, because the fixture is
// already a ::testing::Test and a second such base would be ambiguous.
class BrokenLayerTableTest : public LayerTableTest, public ::testing::WithParamInterface<BrokenTable> {};

}  // namespace

TEST_F(LayerTableTest, NamesLayersAndTagsAndSetsPairsApart) {
    LayerTable::Load(GoodTable(), "test/layers.json");
    EXPECT_EQ(LayerTable::file(), "test/layers.json");
    EXPECT_EQ(LayerTable::NameToLayer("Bots"), 8);
    EXPECT_EQ(LayerTable::NameToLayer("Ghosts"), 31);
    EXPECT_EQ(LayerTable::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerTable::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerTable::NameToLayer("bots"), -1) << "names are exact";
    EXPECT_EQ(LayerTable::NameToLayer(""), -1) << "an unused layer has no name to find it by";
    EXPECT_EQ(LayerTable::LayerToName(9), "Walls");
    EXPECT_EQ(LayerTable::LayerToName(10), "");
    EXPECT_EQ(LayerTable::LayerToName(32), "");
    EXPECT_EQ(LayerTable::LayerToName(-1), "");

    for (const char* tag : {"Enemy", "Loot", "Untagged", "MainCamera"})
        EXPECT_TRUE(LayerTable::IsTag(tag)) << tag;
    EXPECT_FALSE(LayerTable::IsTag("Player"));
    EXPECT_FALSE(LayerTable::AcceptsTag("Player")) << "content may only use the table's tags";

    // A row is a bit mask in which bit b is set when layer a collides with layer b. The shift
    // binds tighter than the &, so row 31 is moved right by 9 and its lowest bit is then tested
    // for the pair 31 and 9.
    auto collide = [](int a, int b) { return (LayerTable::CollisionRow(a) >> b & 1u) != 0; };
    EXPECT_FALSE(collide(31, 9));
    EXPECT_FALSE(collide(9, 31)) << "a pair is set apart both ways";
    EXPECT_FALSE(collide(31, 0));
    EXPECT_TRUE(collide(31, 8));
    // A layer collides with itself unless a pair says otherwise; being listed against other layers
    // doesn't change that.
    EXPECT_TRUE(collide(31, 31));
    EXPECT_TRUE(collide(8, 9));
    // A layer outside 0..31 gives an empty mask and so collides with nothing.
    EXPECT_EQ(LayerTable::CollisionRow(40), 0u);
}

// IsTag and AcceptsTag part ways here: "Enemy" is not a known tag, yet it is accepted, because
// there is no list to hold it against. Each row has all 32 bits set, so every layer collides with
// every other.
TEST_F(LayerTableTest, WithoutATableOnlyTheEngineNamesAreKnownAndAnyTagGoes) {
    EXPECT_FALSE(LayerTable::loaded());
    EXPECT_EQ(LayerTable::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerTable::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerTable::NameToLayer("Bots"), -1);
    EXPECT_TRUE(LayerTable::IsTag("Untagged"));
    EXPECT_FALSE(LayerTable::IsTag("Enemy"));
    EXPECT_TRUE(LayerTable::AcceptsTag("Enemy"));
    for (int l = 0; l < 32; ++l) EXPECT_EQ(LayerTable::CollisionRow(l), ~0u) << l;
}

// The number is compared for being different and nothing more, so the test doesn't depend on how
// far it moves. Reset has to change it too, since the names go away with the table.
TEST_F(LayerTableTest, EachLoadAndResetIsANewGeneration) {
    const unsigned before = LayerTable::generation();
    LayerTable::Load(GoodTable(), "test/layers.json");
    const unsigned loaded = LayerTable::generation();
    EXPECT_NE(loaded, before);
    LayerTable::Reset();
    EXPECT_NE(LayerTable::generation(), loaded);
    EXPECT_EQ(LayerTable::NameToLayer("Bots"), -1);
}

// The good table goes in under another file name, so the checks at the end can tell which of the
// two is in force.
TEST_P(BrokenLayerTableTest, IsRefusedNamingTheFileAndTheEntryAndTheTableBeforeStays) {
    LayerTable::Load(GoodTable(), "test/good.json");
    try {
        LayerTable::Load(GetParam().table, "test/layers.json");
        FAIL() << "a broken table was taken";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(what.rfind(GetParam().message, 0), 0u) << what;
    }
    EXPECT_EQ(LayerTable::file(), "test/good.json");
    EXPECT_EQ(LayerTable::NameToLayer("Bots"), 8);
    EXPECT_EQ(LayerTable::CollisionRow(31) >> 9 & 1u, 0u);
}

INSTANTIATE_TEST_SUITE_P(LayerTable, BrokenLayerTableTest, ::testing::ValuesIn(BrokenTables()),
                         [](const auto& info) { return std::string(info.param.label); });
