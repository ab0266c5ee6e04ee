/*
 * Keeps one process-wide table of layer names, tags and collision rows, and replaces it whole. A
 * load starts from a fresh engine table, lets the JSON readers check and fill it, and only then
 * makes it current and raises the generation number. Lookups read the current table directly, so
 * their answers can change after a load or reset. Refusals are ContentErrors that carry the file
 * and, for list items, the index.
 */
#include "engine/core/LayerTable.h"

#include <array>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// An empty name marks an unnamed layer. Bit b of collides[a] says whether a and b collide, and bit
// a of collides[b] must agree. The transparent comparator lets tags be looked up by string_view
// without building a string.
struct Table {
    std::string file;
    std::array<std::string, LayerTable::kLayerCount> names;
    std::set<std::string, std::less<>> tags;
    std::array<uint32_t, LayerTable::kLayerCount> collides;
};

Table EngineTable() {
    Table t;
    t.names[LayerTable::kDefaultLayer] = LayerTable::kDefaultLayerName;
    t.names[LayerTable::kIgnoreRaycastLayer] = LayerTable::kIgnoreRaycastLayerName;
    t.tags = {LayerTable::kUntagged, LayerTable::kMainCameraTag};
    t.collides.fill(~uint32_t{0});
    return t;
}

// Built on first use, so a lookup made during static initialization still finds the engine's
// names.
Table& Current() {
    static Table table = EngineTable();
    return table;
}

unsigned g_generation = 0;

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Expects `t` to hold the engine's names already. Each index is visited once, so a name found at
// its own index is the engine's, and an empty text there is refused too.
void ReadLayers(const nlohmann::json& layers, const std::string& file, Table& t) {
    if (!layers.is_array() || layers.size() != LayerTable::kLayerCount)
        throw ContentError(file +
                           ": layers: expected a list of 32 names, one per layer (\"\" for an unused one)");
    for (int layer = 0; layer < LayerTable::kLayerCount; ++layer) {
        const std::string entry = file + ": layers[" + std::to_string(layer) + "]";
        const nlohmann::json& value = layers[static_cast<size_t>(layer)];
        if (!value.is_string()) throw ContentError(entry + ": a layer name is a text");
        const std::string name = value.get<std::string>();
        // The engine's own layers keep the names the engine gives them.
        if (!t.names[layer].empty() && t.names[layer] != name)
            throw ContentError(entry + ": layer " + std::to_string(layer) + " is the engine's " +
                               Quoted(t.names[layer]));
        // Skipped before the duplicate search, where two unused layers would otherwise count as a
        // repeated name.
        if (name.empty()) continue;
        // Searches all the layers, not just the earlier ones: "Ignore Raycast" given to layer 1 is
        // refused because layer 2 already holds it.
        for (int other = 0; other < LayerTable::kLayerCount; ++other)
            if (other != layer && t.names[other] == name)
                throw ContentError(entry + ": " + Quoted(name) + " already names layer " +
                                   std::to_string(other));
        t.names[layer] = name;
    }
}

void ReadTags(const nlohmann::json& tags, const std::string& file, Table& t) {
    if (!tags.is_array()) throw ContentError(file + ": tags: expected a list of names");
    // A copy, because t.tags grows in the loop; it keeps "one of the engine's tags" apart from
    // "listed twice".
    const std::set<std::string, std::less<>> engineTags = t.tags;
    for (size_t i = 0; i < tags.size(); ++i) {
        const std::string entry = file + ": tags[" + std::to_string(i) + "]";
        if (!tags[i].is_string() || tags[i].get<std::string>().empty())
            throw ContentError(entry + ": a tag is a text that is not empty");
        const std::string tag = tags[i].get<std::string>();
        if (engineTags.count(tag))
            throw ContentError(entry + ": " + Quoted(tag) + " is one of the engine's tags");
        if (!t.tags.insert(tag).second) throw ContentError(entry + ": " + Quoted(tag) + " is listed twice");
    }
}

// Resolves names through t.names, so the layers must be read first.
void ReadIgnoredPairs(const nlohmann::json& pairs, const std::string& file, Table& t) {
    if (!pairs.is_array())
        throw ContentError(file + ": ignoreCollisions: expected a list of [layer, layer] pairs");
    std::set<std::pair<int, int>> seen;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string entry = file + ": ignoreCollisions[" + std::to_string(i) + "]";
        const nlohmann::json& pair = pairs[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            throw ContentError(entry + ": expected two layer names");
        int layers[2];
        for (int k = 0; k < 2; ++k) {
            const std::string name = pair[k].get<std::string>();
            layers[k] = -1;
            for (int l = 0; l < LayerTable::kLayerCount; ++l)
                if (t.names[l] == name) layers[k] = l;
            if (layers[k] < 0) throw ContentError(entry + ": no layer is named " + Quoted(name));
        }
        // Ordering the two numbers makes ["A", "B"] and ["B", "A"] the same pair, so the second is
        // refused.
        auto key = std::minmax(layers[0], layers[1]);
        if (!seen.insert(key).second)
            throw ContentError(entry + ": " + Quoted(t.names[key.first]) + " and " +
                               Quoted(t.names[key.second]) + " are listed twice");
        // Clears both directions to keep the matrix symmetric: for layers 3 and 8, row 3 loses bit
        // 8 and row 8 loses bit 3. A layer paired with itself loses its own bit.
        t.collides[layers[0]] &= ~(uint32_t{1} << layers[1]);
        t.collides[layers[1]] &= ~(uint32_t{1} << layers[0]);
    }
}

}  // namespace

void LayerTable::Load(const std::string& path) {
    Load(Resources::LoadJson(path), path);
}

// Works on a local table, so a throw from any check leaves both the current table and the
// generation untouched. An absent member keeps the engine's defaults for that part.
void LayerTable::Load(const nlohmann::json& data, const std::string& file) {
    if (!data.is_object())
        throw ContentError(file + ": expected an object with \"layers\", \"tags\" and \"ignoreCollisions\"");
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "layers" && it.key() != "tags" && it.key() != "ignoreCollisions")
            throw ContentError(file + ": unknown field '" + it.key() + "'");
    Table t = EngineTable();
    t.file = file;
    // Each contains() check must come first: indexing a const JSON object needs the key to exist.
    // Layers go before ignoreCollisions, which looks up their names.
    if (data.contains("layers")) ReadLayers(data["layers"], file, t);
    if (data.contains("tags")) ReadTags(data["tags"], file, t);
    if (data.contains("ignoreCollisions")) ReadIgnoredPairs(data["ignoreCollisions"], file, t);
    Current() = std::move(t);
    ++g_generation;
}

void LayerTable::Reset() {
    Current() = EngineTable();
    ++g_generation;
}

// The reference points into the current table, so its text changes with the next load or reset;
// copy it to keep it.
const std::string& LayerTable::file() {
    return Current().file;
}

unsigned LayerTable::generation() {
    return g_generation;
}

int LayerTable::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty names, so an empty query would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    const Table& t = Current();
    for (int l = 0; l < kLayerCount; ++l)
        if (t.names[l] == name) return l;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) {
    // Static, so the returned reference stays valid for out-of-range numbers.
    static const std::string kNone;
    return layer < 0 || layer >= kLayerCount ? kNone : Current().names[layer];
}

bool LayerTable::IsTag(std::string_view tag) {
    return Current().tags.count(tag) > 0;
}

uint32_t LayerTable::CollisionRow(int layer) {
    return layer < 0 || layer >= kLayerCount ? 0 : Current().collides[layer];
}

}  // namespace engine
