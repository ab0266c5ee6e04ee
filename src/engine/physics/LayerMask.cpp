/*
 * Reads layer and mask fields from JSON content into plain ints. ReadLayer and ReadMask both
 * resolve entries through LayerOf, so numbers and names follow the same rules in either.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/ConfigReader.h"

namespace engine {

namespace {

int LayerOf(ConfigReader& reader, const std::string& key, const nlohmann::json& j) {
    if (j.is_number_integer()) {
        const int layer = j.get<int>();
        if (layer < 0 || layer >= LayerTable::kLayerCount) reader.Fail(key, "a layer is 0..31");
        return layer;
    }
    if (!j.is_string()) reader.Fail(key, "expected a layer number or name");
    const int layer = LayerTable::NameToLayer(j.get<std::string>());
    if (layer < 0) {
        const std::string& table = LayerTable::file();
        reader.Fail(key, "no layer is named \"" + j.get<std::string>() + "\"" +
                             (table.empty() ? std::string(" (no layer table is loaded)") : " in " + table));
    }
    return layer;
}

}  // namespace

void LayerMask::ReadLayer(ConfigReader& reader, const std::string& key, int& out) {
    if (!reader.Has(key)) return;
    reader.Consume(key);
    out = LayerOf(reader, key, reader.Raw()[key]);
}

void LayerMask::ReadMask(ConfigReader& reader, const std::string& key, int& out) {
    if (!reader.Has(key)) return;
    reader.Consume(key);
    const nlohmann::json& j = reader.Raw()[key];
    if (j.is_number_integer()) {
        // A number is taken as raw bits without a range check, so -1 selects every layer.
        out = j.get<int>();
        return;
    }
    if (!j.is_array()) reader.Fail(key, "expected a mask number or a list of layers");
    // Collected apart from out, which is written only once the whole list is read. [0, 3] gives 1
    // | 8 = 9, duplicates change nothing, and an empty list gives kNothing.
    int mask = 0;
    for (const nlohmann::json& layer : j) mask |= Bit(LayerOf(reader, key, layer));
    out = mask;
}

}  // namespace engine
