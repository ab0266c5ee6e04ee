#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/LayerTable.h"

namespace engine {

class ConfigReader;

// A set of collision layers as a 32-bit mask: bit n stands for layer n.
struct LayerMask {
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;

    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(uint32_t{1} << layer) : 0;
    }
    // Layers outside 0..31 are ignored.
    static constexpr int GetMask(std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers) m |= static_cast<uint32_t>(Bit(l));
        return static_cast<int>(m);
    }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }

    // Names of the current layer table (LayerTable): -1 when no layer has the name, and an empty
    // name for an unnamed layer.
    static int NameToLayer(std::string_view name) { return LayerTable::NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return LayerTable::LayerToName(layer); }

    // Content fields. A layer is written as its number (0..31) or its name; a mask as a number
    // (its bits) or a list of layers. Absent keys leave `out` as it is; anything else (an unknown
    // name, a number out of range) fails through the reader with the file, object and field.
    static void ReadLayer(ConfigReader& reader, const std::string& key, int& out);
    static void ReadMask(ConfigReader& reader, const std::string& key, int& out);
};

}  // namespace engine
