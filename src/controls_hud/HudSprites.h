#pragma once

#include <string>

namespace engine {
class GameObject;
}

// The HUD's pictures are shape descriptors ("<sprite>.json" under the assets). Before an image
// names one it is drawn into the sprite library once; a name without a descriptor is left to the
// library (a PNG, or its plain-rectangle fallback). A broken descriptor throws ContentError
// naming the file. Soft gradients, which shapes cannot draw, are painted by code under their
// own names (kVignette).
class HudSprites {
public:
    // The screen-edge glow of healing and spawn protection: clear in the middle, fading in
    // smoothly towards the edges and most in the corners. Tinted by the image showing it.
    static constexpr const char* kVignette = "UIInterface/hud/Vignette";

    static void Ensure(const std::string& sprite);
    // Every Image in the tree under `root`, inactive ones included.
    static void DrawTree(engine::GameObject& root);
};
