/*
 * Resolves the layer and tag names the game needs into numbers once and hands out the cached
 * result. Get does the work: it loads the table if none is loaded and repeats the lookup when the
 * table's generation has moved on. Load only forces that first lookup.
 */
#include "combat/GameLayers.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/LayerTable.h"
#include "engine/physics/LayerMask.h"

using engine::LayerTable;

namespace {

int Find(const char* name) {
    const int layer = LayerTable::NameToLayer(name);
    // Failing here keeps a negative layer number out of the masks built from it.
    if (layer < 0)
        throw engine::ContentError(LayerTable::file() + ": the game needs a layer named \"" + name + "\"");
    return layer;
}

GameLayers LookUp() {
    GameLayers g;
    g.breakable = Find("Breakable");
    g.player = Find("Player");
    g.characters = Find("Characters");
    g.sightBlocker = Find("SightBlocker");
    g.sightBlocker2 = Find("SightBlocker2");
    g.water = Find("Water");
    g.enemyLabel = Find("EnemyLabel");
    g.labelTransparent = Find("LabelTransparent");
    // Needs the sight blocker layers found above.
    g.wallMask = engine::LayerMask::GetMask({LayerTable::kDefaultLayer, g.sightBlocker, g.sightBlocker2});
    for (const char* tag :
         {GameLayers::kWaterTag, GameLayers::kFleshTag, GameLayers::kMetalTag, GameLayers::kHitBoxTag,
          GameLayers::kPlayerTag, GameLayers::kUsableTag, GameLayers::kUIRootTag, GameLayers::kZoomTag})
        if (!LayerTable::IsTag(tag))
            throw engine::ContentError(LayerTable::file() + ": the game needs a tag named \"" + tag + "\"");
    return g;
}

struct Cache {
    GameLayers layers;
    unsigned generation = 0;
    bool valid = false;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

void GameLayers::Load() {
    LayerTable::Load(kFile);
    // Makes a missing name fail at start-up instead of at the first use.
    Get();
}

const GameLayers& GameLayers::Get() {
    Cache& cache = TheCache();
    if (!LayerTable::loaded()) LayerTable::Load(kFile);
    if (!cache.valid || cache.generation != LayerTable::generation()) {
        // LookUp may throw; the cache is marked valid only afterwards, so a failed lookup is tried
        // again.
        cache.layers = LookUp();
        cache.generation = LayerTable::generation();
        cache.valid = true;
    }
    return cache.layers;
}
