#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// How a mesh's surface is shaded: lit by the scene's directional light and ambient (or unlit),
// tinted by `color`, plus `emissive` added after lighting, optionally textured by a sprite name.
// Transparent surfaces are blended and drawn after the opaque ones, farthest first; a colour
// alpha below 1 makes a surface transparent too.
struct Material {
    Color color;
    Color emissive{0, 0, 0, 1};
    std::string texture;
    // Surface texture (SurfaceTextures::Index of its name; 0 none), projected along the mesh's
    // axes so it tiles at its real size. Vertices naming a surface of their own keep it.
    int surface = 0;
    bool unlit = false;
    bool transparent = false;
    // Fog off for things that must read through it (markers, sky props).
    bool fog = true;

    bool IsTransparent() const { return transparent || color.a < 0.999f; }
};

}  // namespace engine
