#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The project's layer names (0..31), tags and layer collision matrix, as the game gives them in
// a data file. The engine itself names only what it relies on: layer 0 "Default" (where objects
// start), layer 2 "Ignore Raycast" (left out of the default query mask) and the tags "Untagged"
// (where objects start) and "MainCamera" (Camera::main). Until a table is loaded those are all it
// knows, every pair of layers collides, and content may carry any tag; once one is loaded,
// templates and scenes may only use its tags.
//
// A physics world starts from the matrix of the table current when it is created; what code
// changes in a world afterwards stays in that world.
class LayerTable {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr const char* kDefaultLayerName = "Default";
    static constexpr const char* kIgnoreRaycastLayerName = "Ignore Raycast";
    static constexpr const char* kUntagged = "Untagged";
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Reads the table from `path` (relative to the assets) and makes it the current one:
    //   { "layers": [ "<name of layer 0>", ..., "<name of layer 31>" ]   ("" for an unused one),
    //     "tags": [ "<name>", ... ],
    //     "ignoreCollisions": [ ["<layer name>", "<layer name>"], ... ] }
    // Layers 0 and 2 carry the engine's names; the engine's tags are not listed again. A pair in
    // ignoreCollisions does not collide; every other pair does. A broken file (unknown field, a
    // list of layers that is not 32 long, a repeated name, a pair naming an unknown layer or
    // given twice) throws ContentError naming the file and the entry, and the current table
    // stays as it was.
    static void Load(const std::string& path);
    static void Load(const nlohmann::json& data, const std::string& file);
    // Back to the engine's own names and a matrix where everything collides.
    static void Reset();

    // The file the current table came from; empty when none was loaded.
    static const std::string& file();
    static bool loaded() { return !file().empty(); }
    // Changes with every Load and Reset, so a lookup kept elsewhere can tell it is stale.
    static unsigned generation();

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
    // The engine's tags and the table's.
    static bool IsTag(std::string_view tag);
    // What templates and scenes may carry: any tag before a table is loaded, then only its tags.
    static bool AcceptsTag(std::string_view tag) { return !loaded() || IsTag(tag); }
    // Bit b is set when `layer` and b collide; 0 for a number outside 0..31.
    static uint32_t CollisionRow(int layer);
};

}  // namespace engine
