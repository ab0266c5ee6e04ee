#pragma once

#include <string>

namespace engine {
class GameObject;
}

// The HUD's pictures are shape descriptors ("<sprite>.json" under the assets). Before an image
// names one it is drawn into the sprite library once; a name without a descriptor is left to the
// library (a PNG, or its plain-rectangle fallback). A broken descriptor throws ContentError
// naming the file.
class HudSprites {
public:
    static void Ensure(const std::string& sprite);
    // Every Image in the tree under `root`, inactive ones included.
    static void DrawTree(engine::GameObject& root);
};
