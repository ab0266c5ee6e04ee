/*
 * Turns a settings store into a plain list of typed values and back, and writes the difference of
 * two such lists as text. Take and Restore agree on the type tags 'i', 'f' and 's', and Show reads
 * the same tags, so a new type has to be added to all three.
 */
#include "tools/replay/StoreDump.h"

#include "engine/render/RenderQualityProbe.h"

#include <map>
#include <optional>

#include <fmt/format.h>

#include "engine/storage/SettingsStore.h"

namespace {

using Value = Recording::StoredValue;
using Type = engine::SettingsStore::ValueType;

// Text is quoted, so the text 5 shows differently from the number 5, and a stored text "(unset)"
// from a key that is absent.
std::string Show(const std::optional<Value>& v) {
    if (!v) return "(unset)";
    if (v->type == 'i') return std::to_string(v->intValue);
    if (v->type == 'f') return fmt::format("{}", v->floatValue);
    return "\"" + v->text + "\"";
}

}  // namespace

std::vector<Value> StoreDump::Take(const engine::SettingsStore& store) {
    std::vector<Value> out;
    for (const std::string& key : store.Keys()) {
        Value v;
        v.key = key;
        switch (store.TypeOf(key)) {
            case Type::Int:
                v.type = 'i';
                v.intValue = store.GetInt(key);
                break;
            case Type::Float:
                v.type = 'f';
                v.floatValue = store.GetFloat(key);
                break;
            case Type::String:
                v.type = 's';
                v.text = store.GetString(key);
                break;
            case Type::None:
                // Goes on with the next key of the loop, so an entry without a type is left out of
                // the list.
                continue;
        }
        out.push_back(std::move(v));
    }
    return out;
}

// The group spans all the writes, and its Commit gives the result. A tag other than 'i' or 'f' is
// written as text.
bool StoreDump::Restore(engine::SettingsStore& store, const std::vector<Value>& values) {
    engine::SettingsStore::Group group(store);
    for (const Value& v : values) {
        if (v.type == 'i')
            store.SetInt(v.key, v.intValue);
        else if (v.type == 'f')
            store.SetFloat(v.key, v.floatValue);
        else
            store.SetString(v.key, v.text);
    }
    return group.Commit();
}

bool StoreDump::IsMachineChoice(const std::string& key) {
    // The left side is a std::string, so the characters are compared and not the pointers.
    for (const char* own :
         {engine::RenderQualityProbe::kScaleKey, engine::RenderQualityProbe::kShadowsKey,
          engine::RenderQualityProbe::kSurfacesKey, engine::RenderQualityProbe::kLightingKey})
        if (key == own) return true;
    return false;
}

std::string StoreDump::Changes(const std::vector<Value>& before, const std::vector<Value>& after) {
    // Pairs both lists by key, with an empty side where a key is absent; two optionals also differ
    // when just one holds a value. A key going from 100 to 150 gives "key: 100 -> 150", and a new
    // one "key: (unset) -> 150".
    std::map<std::string, std::pair<std::optional<Value>, std::optional<Value>>> keys;
    for (const Value& v : before)
        if (!IsMachineChoice(v.key)) keys[v.key].first = v;
    for (const Value& v : after)
        if (!IsMachineChoice(v.key)) keys[v.key].second = v;
    std::string out;
    for (const auto& [key, sides] : keys)
        if (sides.first != sides.second)
            out += key + ": " + Show(sides.first) + " -> " + Show(sides.second) + "\n";
    return out;
}
