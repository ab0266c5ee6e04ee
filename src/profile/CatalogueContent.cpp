/*
 * Turns parsed JSON into weapon and character lists and refuses content that breaks the rules the
 * game indexes by. Both lists take the same path: one reader per record, bounded field reads,
 * checks within the record, then checks across the list for length, unique names and fixed
 * positions. The length is settled before a fixed position is indexed. The text variants parse
 * first and then join that path, while the template check starts from the validated weapons and
 * hands their templates and the scenes on as one batch.
 */
#include "profile/CatalogueContent.h"

#include <array>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "engine/core/ContentError.h"
#include "engine/core/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateReferences.h"

namespace {

using engine::JsonReader;

// Generous bounds that keep every derived value far from overflow.
constexpr int kMaxAmount = 100000000;
constexpr int kMaxStat = 100000;
constexpr float kMaxFloat = 100000.f;

// Exactly as many numbers as `out` holds, each in [low, high].
template <class T, size_t N>
void ReadList(JsonReader& r, const char* key, std::array<T, N>& out, T low, T high) {
    // A vector takes the values first, because a fixed-size array could not reveal a wrong count.
    std::vector<T> values;
    // When nothing was read, `out` keeps the defaults the item was built with.
    if (!r.Field(key, values)) return;
    // The count must be settled before the loop, which indexes `values` up to N without another
    // check.
    if (values.size() != N) r.Fail(key, "expected exactly " + std::to_string(N) + " values");
    for (size_t i = 0; i < N; ++i) {
        if (values[i] < low || values[i] > high)
            r.Fail(key, "[" + std::to_string(i) +
                            "]: " + fmt::format("{} is outside {}..{}", values[i], low, high));
        out[i] = values[i];
    }
}

// Reads the record at `position`, then checks the rules that tie several fields together. The
// bounds come first, so those rules work on values already in range. Fields other than the two
// required ones may be absent; they keep WeaponItem's defaults, and the later rules judge those
// defaults too.
WeaponItem ReadWeapon(JsonReader& r, size_t position) {
    WeaponItem w;
    r.Require({"id", "displayName"});
    r.Field("id", w.id);
    r.Field("shopType", w.shopType, 0, 100);
    r.Field("displayName", w.displayName);
    r.Field("price", w.price, 0, kMaxAmount);
    r.Field("isGun", w.isGun);
    r.Field("isKnife", w.isKnife);
    r.Field("isGrenade", w.isGrenade);
    r.Field("isHealth", w.isHealth);
    r.Field("grenadeBeSoldNum_Money", w.grenadeBeSoldNum_Money, 0, kMaxStat);
    r.Field("bulletNum", w.bulletNum, 0, kMaxStat);
    r.Field("stability", w.stability, 0, 5);
    r.Field("power", w.power, 0, kMaxStat);
    r.Field("zoom", w.zoom, 0, 8);
    r.Field("fireRate", w.fireRate, 0.f, 60.f);
    r.Field("shopGunSprite", w.shopGunSprite);
    r.Field("rewardTimes", w.rewardTimes, 0, kMaxStat);
    ReadList(r, "updateAddPro", w.updateAddPro, 0.f, kMaxFloat);
    ReadList(r, "updateAddCost", w.updateAddCost, 0, kMaxAmount);
    r.Finish();

    // The first record has id 1 and the seventh id 7, so ids have no gaps or duplicates and an id
    // minus 1 is the index.
    const int expectedId = static_cast<int>(position) + 1;
    if (w.id != expectedId)
        r.Fail("id", std::to_string(w.id) + " must be " + std::to_string(expectedId) + " (position + 1)");
    if (w.displayName.empty()) r.Fail("displayName", "must not be empty");
    // Each flag adds 0 or 1, so an entry with no kind (sum 0) and one with two kinds (sum 2) are
    // both refused.
    if (int(w.isGun) + int(w.isKnife) + int(w.isGrenade) + int(w.isHealth) != 1)
        r.Fail("isGun", "exactly one of isGun, isKnife, isGrenade and isHealth must be true");
    if (w.isGun) {
        if (w.bulletNum < 1) r.Fail("bulletNum", "a gun needs a clip of at least 1 round");
        if (w.fireRate <= 0) r.Fail("fireRate", "a gun needs a shot interval above 0");
    }
    // The fire-rate upgrade must leave a positive shot interval.
    if (w.updateAddPro[0] > 60) r.Fail("updateAddPro", "[0]: the fire-rate upgrade is more than 60 seconds");
    // An upgrade equal to fireRate is refused too: 0.5 off an interval of 0.5 would leave 0. An
    // upgrade of 0 passes even when fireRate is 0, which an entry that is not a gun may have.
    if (w.updateAddPro[0] > 0 && w.updateAddPro[0] >= w.fireRate)
        r.Fail("updateAddPro", "the fire-rate upgrade must be smaller than fireRate");
    if (w.IsStockEntry()) {
        if (w.grenadeBeSoldNum_Money < 1)
            r.Fail("grenadeBeSoldNum_Money", "a stock entry sells at least 1 unit");
        if (w.shopType != 0 && w.shopType != 1 && w.shopType != 3)
            r.Fail("shopType", "a stock entry is sold in the shop (0, 1 or 3)");
    }
    return w;
}

// Works like ReadWeapon, but the id equals the position with no offset, so the first character has
// id 0. The price may be negative here, since 0 or less marks a character that money does not buy.
CharacterItem ReadCharacter(JsonReader& r, size_t position) {
    CharacterItem c;
    r.Require({"id", "displayName"});
    r.Field("id", c.id);
    r.Field("shopType", c.shopType, 0, 100);
    r.Field("displayName", c.displayName);
    r.Field("owned", c.owned);
    r.Field("price", c.price, -kMaxAmount, kMaxAmount);
    r.Field("bullet", c.bullet, 0, kMaxStat);
    r.Field("power", c.power, 0, kMaxStat);
    r.Field("fireRate", c.fireRate, 0.f, 10.f);
    r.Field("stars", c.stars, 1, 3);
    r.Field("shopGunSprite", c.shopGunSprite);
    r.Field("rewardTimes", c.rewardTimes, 0, kMaxStat);
    r.Finish();
    if (c.id != static_cast<int>(position))
        r.Fail("id", std::to_string(c.id) + " must be " + std::to_string(position) + " (the position)");
    if (c.displayName.empty()) r.Fail("displayName", "must not be empty");
    return c;
}

// Model and lent-weapon lookups go by display name.
template <class Item>
void RequireUniqueNames(const std::vector<Item>& items,
                        std::vector<std::reference_wrapper<JsonReader>>& records) {
    // Index i addresses an item and its reader alike, so both vectors must have the same length
    // and order. Of two equal names, the later record gets the error.
    std::set<std::string> seen;
    for (size_t i = 0; i < items.size(); ++i)
        if (!seen.insert(items[i].displayName).second)
            records[i].get().Fail("displayName",
                                  "is used by an earlier record (it names the model and lent weapons)");
}

}  // namespace

std::vector<WeaponItem> CatalogueContent::Weapons(const nlohmann::json& content, const std::string& file) {
    JsonReader r(content, file);
    r.Require({"weapons"});
    auto records = r.Objects("weapons", "displayName");
    std::vector<WeaponItem> weapons;
    // The readers stay in `records` after their fields are read, so the list-wide checks below can
    // still name the record at fault.
    for (size_t i = 0; i < records.size(); ++i) weapons.push_back(ReadWeapon(records[i], i));
    r.Finish();

    // Position 6 is the highest fixed one, so the list needs 7 records. The direct indexing
    // further down relies on this check.
    const int needed = kLuckyDrawWeaponPosition + 1;
    if (static_cast<int>(weapons.size()) < needed)
        r.Fail("weapons", std::to_string(weapons.size()) + " weapons; the fixed positions need at least " +
                              std::to_string(needed));
    RequireUniqueNames(weapons, records);

    int grenades = 0, medKits = 0;
    for (size_t i = 0; i < weapons.size(); ++i) {
        grenades += weapons[i].isGrenade;
        medKits += weapons[i].isHealth;
        // Since an id is the position plus 1, id 5 pins the grenade entry to position 4. A second
        // grenade entry would have another id and stop here, which leaves the count below to catch
        // a list with none.
        if (weapons[i].isGrenade && weapons[i].id != kGrenadeSlot)
            records[i].get().Fail("id", "the grenade entry must have id " + std::to_string(kGrenadeSlot) +
                                            ", the rack's grenade slot");
    }
    if (grenades != 1)
        r.Fail("weapons", "needs exactly one grenade entry (isGrenade), found " + std::to_string(grenades));
    // No fixed position ties down the med kit, so this count has to catch both a missing one and a
    // second one.
    if (medKits != 1)
        r.Fail("weapons", "needs exactly one med-kit entry (isHealth), found " + std::to_string(medKits));

    for (int p = 0; p < kStarterWeapons; ++p)
        if (weapons[p].IsStockEntry()) records[p].get().Fail("a starting weapon cannot be a stock entry");
    if (!weapons[kDefaultFirstWeaponPosition].isGun)
        records[kDefaultFirstWeaponPosition].get().Fail("isGun", "the default first weapon must be a gun");
    if (weapons[kLuckyDrawWeaponPosition].IsStockEntry())
        records[kLuckyDrawWeaponPosition].get().Fail("the lucky draw's first prize must be a weapon");
    return weapons;
}

std::vector<CharacterItem> CatalogueContent::Characters(const nlohmann::json& content,
                                                        const std::string& file) {
    JsonReader r(content, file);
    r.Require({"characters"});
    auto records = r.Objects("characters", "displayName");
    std::vector<CharacterItem> characters;
    for (size_t i = 0; i < records.size(); ++i) characters.push_back(ReadCharacter(records[i], i));
    r.Finish();
    // Index 3 itself must exist, so 3 characters are refused and 4 are enough.
    if (static_cast<int>(characters.size()) <= kSecondSideFirstId)
        r.Fail("characters", std::to_string(characters.size()) +
                                 " characters; both sides need a starter, so at least " +
                                 std::to_string(kSecondSideFirstId + 1));
    RequireUniqueNames(characters, records);
    return characters;
}

std::vector<WeaponItem> CatalogueContent::WeaponsFromText(std::string_view text, const std::string& file) {
    return Weapons(engine::Resources::ParseJson(std::string(text), file), file);
}

std::vector<CharacterItem> CatalogueContent::CharactersFromText(std::string_view text,
                                                                const std::string& file) {
    return Characters(engine::Resources::ParseJson(std::string(text), file), file);
}

std::optional<std::string> CatalogueContent::WeaponTemplate(const WeaponItem& item) {
    if (item.isHealth) return std::nullopt;
    // The display name doubles as the file name, so renaming a catalogue entry also means renaming
    // its template.
    return "templates/weapons/" + item.displayName;
}

void CatalogueContent::CheckReferencedTemplates() {
    std::vector<std::string> files;
    for (const WeaponItem& item : Weapons(engine::Resources::LoadJson(kWeaponsFile), kWeaponsFile))
        if (const std::optional<std::string> path = WeaponTemplate(item)) {
            // Testing here lets the error name the weapon as well as the path.
            if (!engine::Resources::Exists(*path + ".json"))
                throw engine::ContentError(std::string(kWeaponsFile) + ": weapon '" + item.displayName +
                                           "': template '" + *path + "' not found (looked for " +
                                           (engine::Resources::Root() / (*path + ".json")).string() + ")");
            files.push_back(*path + ".json");
        }
    for (const std::string& scene : engine::Resources::List("scenes", ".json")) files.push_back(scene);
    engine::TemplateReferences::CheckAll(files);
}
