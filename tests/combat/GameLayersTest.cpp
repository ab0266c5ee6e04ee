/*
 * Checks that GameLayers follows the layer table in force and refuses one that lacks a name the
 * game needs. A test edits a copy of the game's own table, puts it in force through a
 * LayerTableScope and asks GameLayers::Get again; the old table returns when the scope ends.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "combat/GameLayers.h"
#include "engine/core/ContentError.h"
#include "engine/core/LayerTable.h"
#include "engine/core/LayerTableScope.h"
#include "engine/resources/Resources.h"

using engine::ContentError;
using json = nlohmann::json;

namespace {

// The game's table with one layer renamed or one tag dropped.
json GameTableWith(int layer, const std::string& name, const std::string& droppedTag = "") {
    // Loaded afresh, so edits stay in this copy. A negative layer or an empty droppedTag skips
    // that edit.
    json table = engine::Resources::LoadJson(GameLayers::kFile);
    if (layer >= 0) table["layers"][static_cast<size_t>(layer)] = name;
    if (!droppedTag.empty()) {
        json tags = json::array();
        for (const json& tag : table["tags"])
            if (tag != droppedTag) tags.push_back(tag);
        table["tags"] = tags;
    }
    return table;
}

}  // namespace

TEST(GameLayers, AreLookedUpAgainWhenTheTableChanges) {
    const int characters = GameLayers::Get().characters;
    EXPECT_EQ(engine::LayerTable::LayerToName(characters), "Characters");
    {
        // The old place is blanked first so that the name stands in the table once, at 20.
        json moved = GameTableWith(characters, "");
        moved["layers"][20] = "Characters";
        LayerTableScope scope(moved);
        EXPECT_EQ(GameLayers::Get().characters, 20);
    }
    EXPECT_EQ(GameLayers::Get().characters, characters) << "the game's own table is back";
}

TEST(GameLayers, ATableWithoutWhatTheGameNeedsStopsWithTheFileAndTheName) {
    const int water = GameLayers::Get().water;
    {
        // Made outside the try, so the error caught below can only come from Get, not from the
        // swap.
        LayerTableScope renamed(GameTableWith(water, "Lake"));
        try {
            GameLayers::Get();
            FAIL() << "a table without the water layer was taken";
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), "test/layers.json: the game needs a layer named \"Water\"");
        }
    }
    {
        LayerTableScope untagged(GameTableWith(-1, "", GameLayers::kHitBoxTag));
        try {
            GameLayers::Get();
            FAIL() << "a table without the hit box tag was taken";
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), "test/layers.json: the game needs a tag named \"HitBox\"");
        }
    }
}
