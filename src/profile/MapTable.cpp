/*
 * Builds the map catalogue from JSON and answers lookups by name or deathmatch number. ReadMap
 * checks what one record shows by itself; FromJson adds the checks that need the other records,
 * first for duplicates and then for unlock links. Instance runs this for the game's own file, and
 * the lookups scan the list in file order.
 */
#include "profile/MapTable.h"

#include <memory>
#include <set>

#include "engine/core/JsonReader.h"
#include "engine/resources/Resources.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"

namespace {

using engine::JsonReader;

MapRecord ReadMap(JsonReader& r) {
    r.Require({"name", "kind", "scene"});
    MapRecord m;
    r.Field("name", m.name);
    r.Choice("kind", m.kind,
             {{"team", MapRecord::Kind::Team},
              {"solo", MapRecord::Kind::Solo},
              {"mission", MapRecord::Kind::Mission}});
    r.Field("number", m.number);
    r.Field("scene", m.scene);
    r.Field("unlockMap", m.unlockMap);
    r.Field("unlockLevels", m.unlockLevels);
    r.Finish();

    if (m.name.empty()) r.Fail("name", "must not be empty");
    if (m.scene.empty()) r.Fail("scene", "must not be empty");
    if (m.IsDeathmatch()) {
        if (m.number < 1) r.Fail("number", "a deathmatch map needs a number of 1 or more");
    } else {
        // Tests for presence, not value, so a written "number": 0 is refused as well.
        if (r.Has("number")) r.Fail("number", "mission maps have no number");
        if (!m.unlockMap.empty()) r.Fail("unlockMap", "mission maps are always open");
        // The name doubles as the key for stored progress: GameConst::IsNewLevel passes the
        // current map name straight to GetMapLevel.
        bool isProgressKey = false;
        for (int i = 0; i < ArchiveData::kMissionMapCount; ++i)
            isProgressKey |= m.name == ArchiveData::NormalMapKey(i);
        if (!isProgressKey)
            r.Fail("name", "a mission map is named after its progress key, NormalMap0..NormalMap6");
    }
    // Fails when just one of the two is given: "NormalMap0" without unlockLevels compares false
    // with true. An empty unlockMap text counts as not given.
    if (m.unlockMap.empty() != !r.Has("unlockLevels"))
        r.Fail("unlockLevels", "unlockMap and unlockLevels go together");
    // CheckIsLocked opens the map at progress >= unlockLevels, so 0 would make the condition
    // meaningless.
    if (!m.unlockMap.empty() && (m.unlockLevels < 1 || m.unlockLevels > GameConfig::eachMapLevelCount))
        r.Fail("unlockLevels", "must lie in 1..20");
    return m;
}

}  // namespace

const MapTable& MapTable::Instance() {
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const std::unique_ptr<MapTable> table =
        std::make_unique<MapTable>(FromJson(engine::Resources::LoadJson(kFile), kFile));
    return *table;
}

MapTable MapTable::FromJson(const nlohmann::json& content, const std::string& file) {
    JsonReader r(content, file);
    r.Require({"fallbackScene", "maps"});
    MapTable table;
    r.Field("fallbackScene", table.fallbackScene_);
    if (table.fallbackScene_.empty()) r.Fail("fallbackScene", "must not be empty");
    std::set<std::string> names;
    std::set<int> numbers;
    const auto records = r.Objects("maps", "name");
    for (JsonReader& record : records) {
        MapRecord m = ReadMap(record);
        if (!names.insert(m.name).second) record.Fail("name", "the name is used by an earlier map");
        // Mission maps are left out because they all keep number 0 and the second one would clash.
        if (m.IsDeathmatch() && !numbers.insert(m.number).second)
            record.Fail("number", std::to_string(m.number) + " is used by an earlier map");
        table.maps_.push_back(std::move(m));
    }
    r.Finish();
    // A second pass, so that a map may wait for one listed after it. The first loop adds one map
    // per record, so records[i] is the source of maps_[i].
    for (size_t i = 0; i < table.maps_.size(); ++i) {
        const MapRecord& m = table.maps_[i];
        if (m.unlockMap.empty()) continue;
        const MapRecord* by = table.Find(m.unlockMap);
        if (!by || by->IsDeathmatch())
            records[i].get().Fail("unlockMap", "\"" + m.unlockMap + "\" is not a mission map");
    }
    return table;
}

// The pointer aims into maps_ and lasts only as long as the table does.
const MapRecord* MapTable::Find(const std::string& name) const {
    for (const auto& m : maps_)
        if (m.name == name) return &m;
    return nullptr;
}

// FromJson keeps deathmatch numbers unique, so the first match is the only one.
const MapRecord* MapTable::FindDeathmatch(int number) const {
    for (const auto& m : maps_)
        if (m.IsDeathmatch() && m.number == number) return &m;
    return nullptr;
}
