/*
 * Turns the map catalogue into checked MapEntry values and finds them by name or deathmatch
 * number. Instance loads the JSON and hands it to FromJson, which checks the outer object, reads
 * each record through ReadMap and follows the unlock links last. A broken rule throws, so a
 * finished table has unique names, unique deathmatch numbers and unlock maps that are missions.
 */
#include "profile/MapTable.h"

#include <memory>
#include <set>

#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"

namespace {

using engine::ConfigReader;
using engine::ContentError;

MapEntry ReadMap(const nlohmann::json& record, const std::string& file, size_t position) {
    std::string label = "maps[" + std::to_string(position) + "]";
    if (!record.is_object()) throw ContentError(file + ": " + label + ": a map must be an object");
    // The name joins the label before any field is checked, so later errors can show both position
    // and name.
    if (record.contains("name") && record["name"].is_string())
        label += " \"" + record["name"].get<std::string>() + "\"";
    ConfigReader r(record, file, label, "MapEntry");
    for (const char* key : {"name", "kind", "scene"})
        if (!r.Has(key)) r.Fail(key, "missing");
    MapEntry m;
    std::string kind;
    r.Field("name", m.name);
    r.Field("kind", kind);
    r.Field("number", m.number);
    r.Field("scene", m.scene);
    r.Field("unlockMap", m.unlockMap);
    r.Field("unlockLevels", m.unlockLevels);
    if (record.contains("type")) r.Fail("type", "unknown field");
    // Has to follow the Field calls, because a key that has not been read yet would be reported as
    // unknown.
    if (auto unused = r.UnusedKeys(); !unused.empty()) r.Fail(unused.front(), "unknown field");

    if (kind == "team")
        m.kind = MapEntry::Kind::Team;
    else if (kind == "solo")
        m.kind = MapEntry::Kind::Solo;
    else if (kind == "mission")
        m.kind = MapEntry::Kind::Mission;
    else
        r.Fail("kind", "'" + kind + "' is not team, solo or mission");
    if (m.name.empty()) r.Fail("name", "must not be empty");
    if (m.scene.empty()) r.Fail("scene", "must not be empty");
    if (m.IsDeathmatch()) {
        if (m.number < 1) r.Fail("number", "a deathmatch map needs a number of 1 or more");
    } else {
        if (r.Has("number")) r.Fail("number", "mission maps have no number");
        if (!m.unlockMap.empty()) r.Fail("unlockMap", "mission maps are always open");
        // GameConst looks up mission progress under the map's own name, so a mission map with
        // another name would have no matching progress entry.
        bool isProgressKey = false;
        for (int i = 0; i < ArchiveData::kMissionMapCount; ++i)
            isProgressKey |= m.name == ArchiveData::NormalMapKey(i);
        if (!isProgressKey)
            r.Fail("name", "a mission map is named after its progress key, NormalMap0..NormalMap6");
    }
    // Both or neither: an empty unlockMap with unlockLevels present fails, and so does an
    // unlockMap without unlockLevels. For a mission map this also refuses a lone unlockLevels.
    if (m.unlockMap.empty() != !r.Has("unlockLevels"))
        r.Fail("unlockLevels", "unlockMap and unlockLevels go together");
    if (!m.unlockMap.empty() && (m.unlockLevels < 1 || m.unlockLevels > GameConfig::eachMapLevelCount))
        r.Fail("unlockLevels", "must lie in 1..20");
    return m;
}

}  // namespace

const MapTable& MapTable::Instance() {
    // If loading throws, the static stays uninitialised and the next call loads the file again.
    static const std::unique_ptr<MapTable> table =
        std::make_unique<MapTable>(FromJson(engine::Resources::LoadJson(kFile), kFile));
    return *table;
}

MapTable MapTable::FromJson(const nlohmann::json& content, const std::string& file) {
    // The order of the tests matters: operator[] on a const JSON object requires the key to exist,
    // so contains comes first.
    if (!content.is_object() || !content.contains("maps") || !content["maps"].is_array() ||
        !content.contains("fallbackScene") || !content["fallbackScene"].is_string())
        throw ContentError(file + ": expected an object with \"fallbackScene\" and a list \"maps\"");
    for (auto it = content.begin(); it != content.end(); ++it)
        if (it.key() != "maps" && it.key() != "fallbackScene")
            throw ContentError(file + ": unknown field '" + it.key() + "'");
    MapTable table;
    table.fallbackScene_ = content["fallbackScene"].get<std::string>();
    if (table.fallbackScene_.empty()) throw ContentError(file + ": fallbackScene must not be empty");
    std::set<std::string> names;
    std::set<int> numbers;
    const auto& list = content["maps"];
    for (size_t i = 0; i < list.size(); ++i) {
        MapEntry m = ReadMap(list[i], file, i);
        const std::string label = file + ": maps[" + std::to_string(i) + "] \"" + m.name + "\": ";
        if (!names.insert(m.name).second) throw ContentError(label + "the name is used by an earlier map");
        // Mission maps stay out of the number set; they all hold 0 and the second one would count
        // as a duplicate.
        if (m.IsDeathmatch() && !numbers.insert(m.number).second)
            throw ContentError(label + "map number " + std::to_string(m.number) +
                               " is used by an earlier map");
        table.maps_.push_back(std::move(m));
    }
    // A second pass, because unlockMap may name a map that stands later in the list.
    for (const MapEntry& m : table.maps_) {
        if (m.unlockMap.empty()) continue;
        const MapEntry* by = table.Find(m.unlockMap);
        if (!by || by->IsDeathmatch())
            throw ContentError(file + ": map \"" + m.name + "\": unlockMap \"" + m.unlockMap +
                               "\" is not a mission map");
    }
    return table;
}

// The pointer refers to an element of maps_, so it is valid only as long as this table is.
const MapEntry* MapTable::Find(const std::string& name) const {
    for (const auto& m : maps_)
        if (m.name == name) return &m;
    return nullptr;
}

// The kind test keeps number 0 from matching a mission map, so asking for 0 gives null.
const MapEntry* MapTable::FindDeathmatch(int number) const {
    for (const auto& m : maps_)
        if (m.IsDeathmatch() && m.number == number) return &m;
    return nullptr;
}
