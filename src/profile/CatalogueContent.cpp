/*
 * Turns the JSON catalogue of weapons and characters into typed records and refuses content that
 * breaks a rule. Text is parsed, the single list is taken out of its object, and each record is
 * read and checked alone before the list is checked as a whole. The first violation throws a
 * ContentError that names the file and, where one is at fault, the record, so a caller gets a
 * complete list or none. Positions matter throughout: ids follow from them, and fixed positions
 * carry special roles.
 */
#include "profile/CatalogueContent.h"

#include <cmath>
#include <cstdint>
#include <set>

#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

namespace {

using engine::ConfigReader;
using engine::ContentError;

// Generous bounds that keep every derived value far from overflow.
constexpr int64_t kMaxAmount = 100000000;
// The whole-number bounds are 64-bit like the values compared with them, so the test comes before
// any narrowing to int.
constexpr int64_t kMaxStat = 100000;
constexpr double kMaxFloat = 100000.0;

// Returns a reference into `content`, which must outlive its use. The list must be the object's
// only key, so a misspelt or stray key is reported and not ignored.
const nlohmann::json& RecordList(const nlohmann::json& content, const std::string& file,
                                 const char* listName) {
    if (!content.is_object() || !content.contains(listName) || !content[listName].is_array())
        throw ContentError(file + ": expected an object with a list \"" + listName + "\"");
    for (auto it = content.begin(); it != content.end(); ++it)
        if (it.key() != listName) throw ContentError(file + ": unknown field '" + it.key() + "'");
    return content[listName];
}

// Builds the label used in messages, such as weapons[3] "Rifle". It runs before the record has
// been checked, so it tests each step and falls back to the bare position.
std::string RecordName(const char* listName, size_t position, const nlohmann::json& record) {
    std::string name = std::string(listName) + "[" + std::to_string(position) + "]";
    if (record.is_object() && record.contains("displayName") && record["displayName"].is_string())
        name += " \"" + record["displayName"].get<std::string>() + "\"";
    return name;
}

// Reads one record's fields; every check names the record and the field.
class RecordReader {
public:
    RecordReader(const nlohmann::json& record, const std::string& file, const std::string& name,
                 const char* type)
        : reader_(record, file, name, type) {
        if (!record.is_object()) throw ContentError(file + ": " + name + ": a record must be an object");
        // ConfigReader lets "type" through for components; a record has no such field.
        if (record.contains("type")) reader_.Fail("type", "unknown field");
    }

    // Reads into 64 bits, so a value such as 5000000000 is reported as out of range and not cut
    // down to an int. When the key is absent the passed default stays and is range-checked too, so
    // a record's default must itself lie within the bounds.
    int Int(const char* key, int value, int64_t low, int64_t high) {
        int64_t v = value;
        reader_.Field(key, v);
        if (v < low || v > high)
            reader_.Fail(
                key, std::to_string(v) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        return static_cast<int>(v);
    }
    float Float(const char* key, float value, double low, double high) {
        double v = value;
        reader_.Field(key, v);
        return CheckFloat(key, v, low, high);
    }
    // Separate from Float so that list elements can be checked as well. NaN needs the isfinite
    // test, because both comparisons are false for it.
    float CheckFloat(const char* key, double v, double low, double high) {
        if (!std::isfinite(v) || v < low || v > high)
            reader_.Fail(
                key, std::to_string(v) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        return static_cast<float>(v);
    }
    bool Bool(const char* key, bool value) {
        reader_.Field(key, value);
        return value;
    }
    std::string Text(const char* key, std::string value) {
        reader_.Field(key, value);
        return value;
    }
    template <class T>
    std::vector<T> List(const char* key, size_t count) {
        std::vector<T> v;
        // An empty result means the key is absent. A list that is present but empty fails the
        // count check below, so callers can take empty as "keep the defaults".
        if (!reader_.Has(key)) return v;
        reader_.Field(key, v);
        if (v.size() != count) reader_.Fail(key, "expected exactly " + std::to_string(count) + " values");
        return v;
    }
    // Needed because an absent field otherwise keeps its default without a word.
    void Require(const char* key) {
        if (!reader_.Has(key)) reader_.Fail(key, "missing");
    }
    [[noreturn]] void Fail(const char* key, const std::string& why) const { reader_.Fail(key, why); }
    // Call it after every field has been read: a key counts as unknown only because nothing has
    // asked for it. It reports the first such key.
    void RefuseUnknown() {
        const auto unused = reader_.UnusedKeys();
        if (!unused.empty()) reader_.Fail(unused.front(), "unknown field");
    }

private:
    ConfigReader reader_;
};

WeaponItem ReadWeapon(const nlohmann::json& record, const std::string& file, size_t position) {
    RecordReader r(record, file, RecordName("weapons", position, record), "WeaponItem");
    WeaponItem w;
    r.Require("id");
    r.Require("displayName");
    // Weapon ids start at 1: the record at position 0 must have id 1. Inserting a record in the
    // middle therefore means renumbering those after it.
    const int expectedId = static_cast<int>(position) + 1;
    // The widest int bounds, so that a wrong id reaches the clearer message below.
    w.id = r.Int("id", w.id, INT32_MIN, INT32_MAX);
    if (w.id != expectedId)
        r.Fail("id", std::to_string(w.id) + " must be " + std::to_string(expectedId) + " (position + 1)");
    w.shopType = r.Int("shopType", w.shopType, 0, 100);
    w.displayName = r.Text("displayName", w.displayName);
    if (w.displayName.empty()) r.Fail("displayName", "must not be empty");
    w.price = r.Int("price", w.price, 0, kMaxAmount);
    w.isGun = r.Bool("isGun", w.isGun);
    w.isKnife = r.Bool("isKnife", w.isKnife);
    w.isGrenade = r.Bool("isGrenade", w.isGrenade);
    w.isHealth = r.Bool("isHealth", w.isHealth);
    // Each flag counts as 0 or 1, so a sum of 0 means no kind was given and 2 or more means
    // conflicting kinds.
    if (int(w.isGun) + int(w.isKnife) + int(w.isGrenade) + int(w.isHealth) != 1)
        r.Fail("isGun", "exactly one of isGun, isKnife, isGrenade and isHealth must be true");
    w.grenadeBeSoldNum_Money = r.Int("grenadeBeSoldNum_Money", w.grenadeBeSoldNum_Money, 0, kMaxStat);
    w.bulletNum = r.Int("bulletNum", w.bulletNum, 0, kMaxStat);
    w.stability = r.Int("stability", w.stability, 0, 5);
    w.power = r.Int("power", w.power, 0, kMaxStat);
    w.zoom = r.Int("zoom", w.zoom, 0, 8);
    w.fireRate = r.Float("fireRate", w.fireRate, 0, 60);
    w.shopGunSprite = r.Text("shopGunSprite", w.shopGunSprite);
    w.rewardTimes = r.Int("rewardTimes", w.rewardTimes, 0, kMaxStat);
    // The first value is taken off the shot interval and is held below fireRate further down. With
    // a fireRate of 0.1, an upgrade of 0.02 leaves 0.08, while 0.1 would leave nothing and is
    // refused. An upgrade of 0 passes even when fireRate is 0.
    if (auto pro = r.List<double>("updateAddPro", 3); !pro.empty()) {
        w.updateAddPro[0] = r.CheckFloat("updateAddPro", pro[0], 0, 60);
        w.updateAddPro[1] = r.CheckFloat("updateAddPro", pro[1], 0, kMaxFloat);
        w.updateAddPro[2] = r.CheckFloat("updateAddPro", pro[2], 0, kMaxFloat);
    }
    if (auto cost = r.List<int64_t>("updateAddCost", 3); !cost.empty())
        for (size_t i = 0; i < 3; ++i) {
            // Compared as 64-bit numbers, before the cast that could change them.
            if (cost[i] < 0 || cost[i] > kMaxAmount)
                r.Fail("updateAddCost", "costs must lie in 0..100000000");
            w.updateAddCost[i] = static_cast<int>(cost[i]);
        }
    // Comes before the rules that combine fields: a misspelt name is reported as such, and not as
    // a default value that breaks a later rule.
    r.RefuseUnknown();

    // Only guns need a clip and an interval; other kinds may leave both at 0.
    if (w.isGun) {
        if (w.bulletNum < 1) r.Fail("bulletNum", "a gun needs a clip of at least 1 round");
        if (w.fireRate <= 0) r.Fail("fireRate", "a gun needs a shot interval above 0");
    }
    // The fire-rate upgrade must leave a positive shot interval.
    if (w.updateAddPro[0] > 0 && w.updateAddPro[0] >= w.fireRate)
        r.Fail("updateAddPro", "the fire-rate upgrade must be smaller than fireRate");
    // Any shopType from 0 to 100 was accepted above; stock entries are held to a narrower set.
    if (w.IsStockEntry()) {
        if (w.grenadeBeSoldNum_Money < 1)
            r.Fail("grenadeBeSoldNum_Money", "a stock entry sells at least 1 unit");
        if (w.shopType != 0 && w.shopType != 1 && w.shopType != 3)
            r.Fail("shopType", "a stock entry is sold in the shop (0, 1 or 3)");
    }
    return w;
}

CharacterItem ReadCharacter(const nlohmann::json& record, const std::string& file, size_t position) {
    RecordReader r(record, file, RecordName("characters", position, record), "CharacterItem");
    CharacterItem c;
    r.Require("id");
    r.Require("displayName");
    c.id = r.Int("id", c.id, INT32_MIN, INT32_MAX);
    // Character ids start at 0 and equal the position, unlike weapon ids, which are one higher.
    if (c.id != static_cast<int>(position))
        r.Fail("id", std::to_string(c.id) + " must be " + std::to_string(position) + " (the position)");
    c.shopType = r.Int("shopType", c.shopType, 0, 100);
    c.displayName = r.Text("displayName", c.displayName);
    if (c.displayName.empty()) r.Fail("displayName", "must not be empty");
    c.owned = r.Bool("owned", c.owned);
    // Unlike a weapon's price, this one may be negative, down to -100000000.
    c.price = r.Int("price", c.price, -kMaxAmount, kMaxAmount);
    c.bullet = r.Int("bullet", c.bullet, 0, kMaxStat);
    c.power = r.Int("power", c.power, 0, kMaxStat);
    c.fireRate = r.Float("fireRate", c.fireRate, 0, 10);
    c.stars = r.Int("stars", c.stars, 1, 3);
    c.shopGunSprite = r.Text("shopGunSprite", c.shopGunSprite);
    c.rewardTimes = r.Int("rewardTimes", c.rewardTimes, 0, kMaxStat);
    r.RefuseUnknown();
    return c;
}

// Names are compared exactly, so a difference in case makes two names distinct. The later of two
// equal records is the one reported.
void RequireUniqueNames(const std::vector<std::string>& names, const std::string& file,
                        const char* listName) {
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i)
        if (!seen.insert(names[i]).second)
            throw ContentError(
                file + ": " + listName + "[" + std::to_string(i) + "] \"" + names[i] +
                "\": displayName is used by an earlier record (it names the model and lent weapons)");
}

// `position` must be a valid index into `weapons`; it is not checked here.
[[noreturn]] void FailWeapon(const std::string& file, const std::vector<WeaponItem>& weapons, int position,
                             const std::string& why) {
    throw ContentError(file + ": weapons[" + std::to_string(position) + "] \"" +
                       weapons[position].displayName + "\": " + why);
}

}  // namespace

std::vector<WeaponItem> CatalogueContent::Weapons(const nlohmann::json& content, const std::string& file) {
    const nlohmann::json& list = RecordList(content, file, "weapons");
    std::vector<WeaponItem> weapons;
    // Records are appended in file order, so from here on an index into the vector is the position
    // in the file and the id is that index plus 1.
    for (size_t i = 0; i < list.size(); ++i) weapons.push_back(ReadWeapon(list[i], file, i));

    // This size check is what makes the fixed indexes below valid. It covers the lucky-draw
    // position only, so neither the default first weapon nor the last starter may lie beyond it;
    // raise the minimum if one is moved further back.
    const int needed = kLuckyDrawWeaponPosition + 1;
    if (static_cast<int>(weapons.size()) < needed)
        throw ContentError(file + ": " + std::to_string(weapons.size()) +
                           " weapons; the fixed positions need at least " + std::to_string(needed));
    std::vector<std::string> names;
    for (auto& w : weapons) names.push_back(w.displayName);
    RequireUniqueNames(names, file, "weapons");

    int grenades = 0, medKits = 0;
    for (size_t i = 0; i < weapons.size(); ++i) {
        grenades += weapons[i].isGrenade;
        medKits += weapons[i].isHealth;
        // Compares the id, not the index: a slot id of n belongs to the record at position n - 1.
        if (weapons[i].isGrenade && weapons[i].id != kGrenadeSlot)
            FailWeapon(file, weapons, static_cast<int>(i),
                       "the grenade entry must have id " + std::to_string(kGrenadeSlot) +
                           ", the rack's grenade slot");
    }
    // Ids are distinct, so of two grenade entries at least one has already failed the slot test
    // above. What this check still catches is a catalogue with no grenade at all.
    if (grenades != 1)
        throw ContentError(file + ": needs exactly one grenade entry (isGrenade), found " +
                           std::to_string(grenades));
    // A med kit may stand at any position the rules below allow, so this count has to catch both
    // none and several.
    if (medKits != 1)
        throw ContentError(file + ": needs exactly one med-kit entry (isHealth), found " +
                           std::to_string(medKits));

    // The first kStarterWeapons records are the starting weapons, so reordering the file changes
    // what a player starts with.
    for (int p = 0; p < kStarterWeapons; ++p)
        if (weapons[p].IsStockEntry())
            FailWeapon(file, weapons, p, "a starting weapon cannot be a stock entry");
    if (!weapons[kDefaultFirstWeaponPosition].isGun)
        FailWeapon(file, weapons, kDefaultFirstWeaponPosition, "the default first weapon must be a gun");
    if (weapons[kLuckyDrawWeaponPosition].IsStockEntry())
        FailWeapon(file, weapons, kLuckyDrawWeaponPosition, "the lucky draw's first prize must be a weapon");
    return weapons;
}

std::vector<CharacterItem> CatalogueContent::Characters(const nlohmann::json& content,
                                                        const std::string& file) {
    const nlohmann::json& list = RecordList(content, file, "characters");
    std::vector<CharacterItem> characters;
    for (size_t i = 0; i < list.size(); ++i) characters.push_back(ReadCharacter(list[i], file, i));
    // Ids equal positions, so a list of n characters ends at id n - 1. The size must therefore
    // exceed kSecondSideFirstId for that id to exist.
    if (static_cast<int>(characters.size()) <= kSecondSideFirstId)
        throw ContentError(file + ": " + std::to_string(characters.size()) +
                           " characters; both sides need a starter, so at least " +
                           std::to_string(kSecondSideFirstId + 1));
    std::vector<std::string> names;
    for (auto& c : characters) names.push_back(c.displayName);
    RequireUniqueNames(names, file, "characters");
    return characters;
}

// `file` serves as the name in error messages; the content comes from `text`, which is copied into
// a string for the parser.
std::vector<WeaponItem> CatalogueContent::WeaponsFromText(std::string_view text, const std::string& file) {
    return Weapons(engine::Resources::ParseJson(std::string(text), file), file);
}

std::vector<CharacterItem> CatalogueContent::CharactersFromText(std::string_view text,
                                                                const std::string& file) {
    return Characters(engine::Resources::ParseJson(std::string(text), file), file);
}
