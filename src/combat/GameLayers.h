#pragma once

// The collision layers and tags the game's code relies on, by their names in the game's layer
// table (assets/content/layers.json). Load() hands the table to the engine at start-up and looks
// every layer below up once; a table that lacks one of them, or one of the tags, stops the
// program with the file and the missing name. Layers 0 and 2 are the engine's own
// (engine::LayerTable::kDefaultLayer, kIgnoreRaycastLayer).
class GameLayers {
public:
    static constexpr const char* kFile = "content/layers.json";

    static constexpr const char* kWaterTag = "Water";
    static constexpr const char* kFleshTag = "Flesh";
    static constexpr const char* kMetalTag = "Metal";
    static constexpr const char* kHitBoxTag = "HitBox";
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kUsableTag = "Usable";
    static constexpr const char* kUIRootTag = "UIRoot";
    static constexpr const char* kZoomTag = "Zoom";

    // Props a shot can break.
    int breakable = -1;
    // The player's body and weapons.
    int player = -1;
    // Bots, zombies and their hit boxes.
    int characters = -1;
    // Seen by the line-of-sight tests together with the default layer.
    int sightBlocker = -1;
    int sightBlocker2 = -1;
    // Water volumes: left out of the mask a shot uses after it entered water.
    int water = -1;
    // The enemy health label's target colliders; never hit by the player's shots.
    int enemyLabel = -1;
    // Ignored by the line test of the enemy health label.
    int labelTransparent = -1;

    // The world's walls for line-of-sight tests: the default layer and both sight blockers.
    int wallMask = 0;

    // Reads kFile into the engine's layer table and checks it.
    static void Load();
    // The layers of the engine's current table, looked up again only when the table changed.
    // Before any Load (a test or tool that builds part of the game without the start-up) it
    // loads kFile first.
    static const GameLayers& Get();
};
