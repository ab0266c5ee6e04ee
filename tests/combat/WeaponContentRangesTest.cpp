/*
 * Spoils one field of a real weapon template per case, tries to build an object from it, and
 * expects a ContentError whose text names the file, the object, the component, the field and the
 * reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

using namespace engine;

// A weapon template with a value no weapon can have stops at load, naming the file, the object,
// the field and the bound, instead of playing with it.
TEST(WeaponContentRanges, ImpossibleWeaponValuesAreRefusedAtLoad) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* reason;
    };
    // Reasons are matched as substrings of the error text. The ammo value 3000000000 is past
    // 2147483647, the largest signed 32-bit int, and expects other wording than -1, which fits an
    // int but breaks the range.
    const std::vector<Case> cases = {
        {"ammo", -1, "is outside 0..100000"},
        {"maxAmmo", -30, "is outside 0..100000"},
        {"bulletsPerClip", -5, "is outside 0..100000"},
        {"bulletsLeft", -1, "is outside 0..100000"},
        {"bulletsToReload", -1, "is outside 0..100000"},
        {"fireRate", 0, "is outside 0.001..3600"},
        {"fireRate", 1e300, "more than"},
        {"reloadTime", -1.5, "is outside 0.001..3600"},
        {"reloadTime", 0, "is outside 0.001..3600"},
        {"ammo", 3000000000LL, "is more than"},
        {"damage", -10, "is outside 0..100000"},
        {"projectileCount", 0, "is outside 1..100000"},
    };
    Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    const std::string file = "templates/weapons/AK47.json";
    const nlohmann::json good = Resources::LoadJson(file);
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        // A fresh copy per case keeps one spoiled field from causing the error expected of the
        // next.
        nlohmann::json bad = good;
        bool placed = false;
        for (nlohmann::json& component : bad["components"])
            if (component.at("type").get<std::string>() == "WeaponBehavior") {
                component[c.field] = c.value;
                placed = true;
            }
        // Without a WeaponBehavior component the template would go in unspoiled, and the case
        // would test nothing.
        ASSERT_TRUE(placed);
        try {
            PrefabLoader::Instantiate(bad, file, world.ActiveScene(), nullptr, nullptr, nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            for (const char* part : {file.c_str(), "'AK47'", "WeaponBehavior", c.field, c.reason})
                EXPECT_NE(what.find(part), std::string::npos) << what << " lacks " << part;
        }
    }
}
