/*
 * Checks the shipped weapon and character lists, and the loader that turns their JSON into
 * WeaponItem and CharacterItem records. The ShippedCatalogue tests load the real files and assert
 * what the game relies on, such as ids that follow position and fixed slots. The CatalogueLoader
 * tests break the content on purpose and expect an engine::ContentError that names the file and
 * the place. Their broken cases edit the real files by index, so reordering or renaming shipped
 * records can fail them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"
#include "profile/ArchiveData.h"
#include "profile/CatalogueContent.h"
#include "profile/ProfileTestSupport.h"

namespace {

using nlohmann::json;

// Sets the resource root on each call, so no test depends on another one having run first. The
// text goes straight to json::parse, so a syntax error in a shipped file surfaces as the JSON
// library's exception, not as a ContentError.
json Shipped(const char* file) {
    engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    return json::parse(engine::Resources::ReadText(file));
}

// The file name is passed a second time because the loader only sees parsed JSON and needs the
// name for its error texts.
std::vector<WeaponItem> ShippedWeapons() {
    return CatalogueContent::Weapons(Shipped(CatalogueContent::kWeaponsFile), CatalogueContent::kWeaponsFile);
}
std::vector<CharacterItem> ShippedCharacters() {
    return CatalogueContent::Characters(Shipped(CatalogueContent::kCharactersFile),
                                        CatalogueContent::kCharactersFile);
}

// The result points into the caller's vector, so that vector must outlive it and stay unchanged. A
// name that is not found gives nullptr.
const WeaponItem* Named(const std::vector<WeaponItem>& weapons, const std::string& name) {
    auto it = std::find_if(weapons.begin(), weapons.end(),
                           [&](const WeaponItem& w) { return w.displayName == name; });
    return it == weapons.end() ? nullptr : &*it;
}

TEST(ShippedCatalogue, HasTheWeaponsTheGameNamesAndKeepsTheFixedPositions) {
    const auto weapons = ShippedWeapons();
    // An ASSERT, because the lines below index fixed slots directly and would read past the end of
    // a short list.
    ASSERT_GE(weapons.size(), 12u);
    // The main menu's character models hold only these five, by name.
    for (const char* name : {"AK47", "SG553", "Scar20", "AWP", "M4A1", "Frag Grenade"})
        EXPECT_NE(Named(weapons, name), nullptr) << name;
    // Weapon ids count from 1, so weapons[3] must have id 4. This is what lets code turn an id
    // into an index by subtracting 1.
    for (size_t k = 0; k < weapons.size(); ++k) EXPECT_EQ(weapons[k].id, static_cast<int>(k) + 1);

    // kGrenadeSlot is an id, hence the - 1: id 5 is weapons[4].
    const WeaponItem& grenade = weapons[CatalogueContent::kGrenadeSlot - 1];
    EXPECT_TRUE(grenade.isGrenade);
    EXPECT_EQ(grenade.displayName, "Frag Grenade");
    EXPECT_EQ(std::count_if(weapons.begin(), weapons.end(), [](auto& w) { return w.isHealth; }), 1);
    EXPECT_TRUE(weapons[0].isKnife) << "the backup slot 1 is the knife";
    EXPECT_TRUE(weapons[1].isGun);
    // Created before the archive is read, so that the index below is the default one and not a
    // stored choice.
    profile_test::TempProfile fresh;
    EXPECT_EQ(weapons[ArchiveData::GetInstance().GetFirstWeaponIndex() - 1].displayName, "M4A1")
        << "the default first weapon";
    // Unlike the slot and the first weapon index above, this constant is already zero-based, so
    // nothing is subtracted.
    EXPECT_EQ(weapons[CatalogueContent::kLuckyDrawWeaponPosition].displayName, "SG553");
    // Slots 6 and 7 use the rifle reload animation.
    for (int slot : {6, 7}) EXPECT_TRUE(weapons[slot - 1].isGun) << slot;
}

TEST(ShippedCatalogue, CoversEveryKindOfWeaponWithDistinctStats) {
    const auto weapons = ShippedWeapons();
    // Two weapons may share up to four of these five values. Only a full match makes insert report
    // false and fail the check.
    std::set<std::tuple<int, int, float, int, int>> stats;
    for (const auto& w : weapons) {
        // Stock entries, such as the med kit, are not compared with the others.
        if (w.IsStockEntry()) continue;
        EXPECT_TRUE(stats.insert({w.power, w.bulletNum, w.fireRate, w.stability, w.zoom}).second)
            << w.displayName << " repeats another weapon's stats";
        // Each of the three upgrades must cost strictly more than the one before; equal costs
        // fail. Guns with shopType 2 are exempt.
        if (w.shopType != 2 && w.isGun) {
            EXPECT_LT(w.updateAddCost[0], w.updateAddCost[1]) << w.displayName;
            EXPECT_LT(w.updateAddCost[1], w.updateAddCost[2]) << w.displayName;
        }
    }
    const auto* awp = Named(weapons, "AWP");
    // Stays null when slot 2 is not a gun, so the ASSERT below stops the test before the pointer
    // is used.
    const auto* pistol = weapons[1].isGun ? &weapons[1] : nullptr;
    ASSERT_TRUE(awp && pistol);
    // Strictly more than five times: with a pistol power of 20, an AWP power of 100 fails and 101
    // passes.
    EXPECT_GT(awp->power, pistol->power * 5);
    EXPECT_EQ(awp->zoom, 8);
    // fireRate is an interval between shots, so the larger value means the slower weapon.
    EXPECT_GT(awp->fireRate, pistol->fireRate);
    EXPECT_GT(std::count_if(weapons.begin(), weapons.end(), [](auto& w) { return w.rewardTimes > 0; }), 0)
        << "some weapon is earned by videos";
    EXPECT_GT(std::count_if(weapons.begin(), weapons.end(), [](auto& w) { return w.shopType == 1; }), 0);
    EXPECT_GT(std::count_if(weapons.begin(), weapons.end(), [](auto& w) { return w.shopType == 3; }), 0);
}

TEST(ShippedCatalogue, CharactersFillBothSidesAndAreSoldEarnedOrWon) {
    const auto characters = ShippedCharacters();
    ASSERT_GE(characters.size(), 8u);
    // Character ids start at 0 and equal the index, unlike weapon ids.
    for (size_t k = 0; k < characters.size(); ++k) EXPECT_EQ(characters[k].id, static_cast<int>(k));
    EXPECT_TRUE(characters[0].owned) << "the first side's starter is owned from the first start";
    int forMoney = 0, forVideos = 0, onlyWon = 0;
    for (size_t k = 0; k < characters.size(); ++k) {
        // The first character of each side is left out, so the tallies below must be met by the
        // other characters.
        if (k == 0 || k == static_cast<size_t>(CatalogueContent::kSecondSideFirstId)) continue;
        const auto& c = characters[k];
        forMoney += c.price > 0;
        forVideos += c.rewardTimes > 0;
        // Counts characters with neither a price nor a video count. One that has both is counted
        // in forMoney and in forVideos.
        onlyWon += c.price <= 0 && c.rewardTimes == 0;
    }
    EXPECT_GT(forMoney, 0);
    EXPECT_GT(forVideos, 0);
    EXPECT_GT(onlyWon, 0);
}

// One way to spoil a shipped file. The edit works in place on a parsed copy, and the message is
// matched as a substring, so it can name the record, the field or the reason.
struct BrokenCase {
    const char* what;
    std::function<void(json&)> edit;
    std::string message;  // part of the ContentError text
};

// Runs every case through the loader and checks both that it throws and what it says. Only
// ContentError is caught: any other exception leaves the loop and the remaining cases do not run.
void ExpectRefused(const std::vector<BrokenCase>& cases, const char* file,
                   const std::function<void(const json&)>& load) {
    for (const auto& c : cases) {
        // Loaded anew for each case, so edits never add up.
        json content = Shipped(file);
        c.edit(content);
        try {
            load(content);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            // rfind with position 0 can only match at the start, so this tests that the text
            // begins with the file name.
            EXPECT_EQ(what.rfind(std::string(file) + ": ", 0), 0u) << c.what << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.what << ": " << what;
        }
    }
}

TEST(CatalogueLoader, RefusesWeaponFilesThatBreakAnInvariantNamingTheRecord) {
    // Where one edit would break several rules, the case repairs the others, so that the expected
    // message is the one that gets thrown.
    const std::vector<BrokenCase> cases = {
        {"id not position + 1", [](json& j) { j["weapons"][3]["id"] = 9; }, "weapons[3] \"M4A1\""},
        {"missing id", [](json& j) { j["weapons"][2].erase("id"); }, "field 'id': missing"},
        {"grenade off its slot",
         [](json& j) {
             // After the swap the ids are rewritten to match the new positions. Otherwise the id
             // rule would fail before the grenade rule is tested.
             std::swap(j["weapons"][4], j["weapons"][5]);
             j["weapons"][4]["id"] = 5;
             j["weapons"][5]["id"] = 6;
         },
         "the grenade entry must have id 5"},
        {"no med kit",
         [](json& j) {
             // The med kit becomes a valid gun with a clip of 5, which leaves the file with no med
             // kit and no other fault.
             j["weapons"][13]["isHealth"] = false;
             j["weapons"][13]["isGun"] = true;
             j["weapons"][13]["bulletNum"] = 5;
         },
         "exactly one med-kit entry"},
        {"duplicate name", [](json& j) { j["weapons"][8]["displayName"] = "AK47"; },
         "weapons[8] \"AK47\": field 'displayName': is used by an earlier record"},
        {"typo in a field", [](json& j) { j["weapons"][6]["prcie"] = 5; }, "field 'prcie': unknown field"},
        {"runtime state is not content", [](json& j) { j["weapons"][6]["stars"] = 2; },
         "field 'stars': unknown field"},
        {"text for a number", [](json& j) { j["weapons"][7]["power"] = "20"; },
         "field 'power': expected an integer"},
        {"accuracy past 5", [](json& j) { j["weapons"][7]["stability"] = 6; }, "field 'stability'"},
        {"two upgrade amounts",
         [](json& j) {
             j["weapons"][7]["updateAddPro"] = {0.01, 10};
         },
         "exactly 3 values"},
        {"fire-rate upgrade eats the interval", [](json& j) { j["weapons"][7]["updateAddPro"][0] = 0.5; },
         "smaller than fireRate"},
        {"knife and gun at once", [](json& j) { j["weapons"][0]["isGun"] = true; }, "exactly one of isGun"},
        {"stock entry as a starter",
         [](json& j) {
             // Copies the med kit into slot 2, then turns the original into a gun with a new name,
             // so there is still one med kit and no duplicate name.
             j["weapons"][1] = j["weapons"][13];
             j["weapons"][1]["id"] = 2;
             j["weapons"][13]["displayName"] = "Old Kit";
             j["weapons"][13]["isHealth"] = false;
             j["weapons"][13]["isGun"] = true;
             j["weapons"][13]["bulletNum"] = 3;
         },
         "weapons[1] \"Med Kit\": a starting weapon cannot be a stock entry"},
        {"default first weapon is a knife",
         [](json& j) {
             // Both flags change, so the record still has exactly one kind and only the rule for
             // the default first weapon is broken.
             j["weapons"][3]["isGun"] = false;
             j["weapons"][3]["isKnife"] = true;
         },
         "weapons[3] \"M4A1\": field 'isGun': the default first weapon must be a gun"},
        {"too few records", [](json& j) { j["weapons"].erase(j["weapons"].begin() + 6, j["weapons"].end()); },
         "at least 7"},
        {"not a list", [](json& j) { j["weapons"] = json::object(); }, "field 'weapons': expected a list"},
        {"price past an int", [](json& j) { j["weapons"][7]["price"] = 3000000000; },
         "field 'price': 3000000000 is more than 2147483647"},
        {"gun without a clip", [](json& j) { j["weapons"][9]["bulletNum"] = 0; }, "clip of at least 1"},
        {"NaN-like huge float", [](json& j) { j["weapons"][9]["fireRate"] = 1e300; }, "field 'fireRate'"},
    };
    ExpectRefused(cases, CatalogueContent::kWeaponsFile,
                  [](const json& j) { CatalogueContent::Weapons(j, CatalogueContent::kWeaponsFile); });
}

TEST(CatalogueLoader, RefusesCharacterFilesThatBreakAnInvariantNamingTheRecord) {
    // Index 4 with id 5 is wrong here, though it would be right for a weapon. Erasing from index 3
    // leaves three records, one short of the minimum.
    const std::vector<BrokenCase> cases = {
        {"id not the position", [](json& j) { j["characters"][4]["id"] = 5; }, "characters[4] \"Nomad\""},
        {"rating past 3", [](json& j) { j["characters"][2]["stars"] = 4; }, "field 'stars'"},
        {"no second side",
         [](json& j) { j["characters"].erase(j["characters"].begin() + 3, j["characters"].end()); },
         "at least 4"},
        {"duplicate name", [](json& j) { j["characters"][5]["displayName"] = "Ranger"; },
         "characters[5] \"Ranger\": field 'displayName': is used by an earlier record"},
        {"unknown field", [](json& j) { j["characters"][1]["side"] = 1; }, "field 'side': unknown field"},
        {"negative bonus", [](json& j) { j["characters"][1]["bullet"] = -5; }, "field 'bullet'"},
        {"extra top-level field", [](json& j) { j["weapons"] = json::array(); },
         "content/characters.json: field 'weapons': unknown field"},
    };
    ExpectRefused(cases, CatalogueContent::kCharactersFile,
                  [](const json& j) { CatalogueContent::Characters(j, CatalogueContent::kCharactersFile); });
}

TEST(CatalogueLoader, ASyntaxErrorNamesTheFileAndThePlace) {
    try {
        // Takes raw text, so the loader itself must turn the parse error into a ContentError. The
        // stray comma comes after the line break, hence the 2 in the expected place.
        CatalogueContent::WeaponsFromText("{\"weapons\": [\n  {\"id\": 1,}\n]}", "content/weapons.json");
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("content/weapons.json:2:"), std::string::npos) << e.what();
    }
}

}  // namespace
