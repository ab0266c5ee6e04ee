#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/minimap/MinimapOrientation.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;

// One drawn surface of the map: a mesh placed in the world, tinted by its material colour
// (multiplied with the vertex colours). Transparent surfaces (water) are laid over what lies
// below them by their alpha.
struct MinimapSurface {
    const Mesh* mesh = nullptr;
    Matrix4 meshToWorld{1.f};
    Color color;
    bool transparent = false;
};

// The map seen from its viewer, as RGBA8 pixels, rows top (the far end of map y) to bottom.
// Pixel (0, height - 1)'s lower-left corner is at `origin` in map coordinates; every pixel is
// `metresPerPixel` wide. Where nothing was drawn the alpha is 0.
struct MinimapPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Vector2 origin{0, 0};
    float metresPerPixel = 1;

    bool empty() const { return width == 0 || height == 0; }
    Vector2 extent() const { return Vector2(width, height) * metresPerPixel; }
    // 0..1 across the picture (lower-left origin) of a point in map coordinates.
    Vector2 Normalized(const Vector2& mapPoint) const;
    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Draws the static geometry of a map from above (or from the front, by orientation) on the CPU,
// once per map: the nearest surface wins at every pixel, top faces are lit by how squarely they
// face the viewer and by their height, and a dark line marks every step in height (walls, roof
// edges), so buildings read as outlines even where floor and roof share a colour.
class MinimapRaster {
public:
    struct Options {
        MinimapOrientation orientation = MinimapOrientation::XZ;
        float pixelsPerMetre = 4;
        // The longer side is held to this many pixels by lowering the resolution.
        int maxSize = 1024;
        // The region drawn, in the world; when empty, the box around every surface.
        Bounds region;
        float margin = 2;
        // A change of height of more than this many metres between neighbouring pixels is an edge.
        float edgeStep = 0.6f;
    };

    static MinimapPicture Bake(const std::vector<MinimapSurface>& surfaces, const Options& options);
    // The active mesh renderers in `root`'s subtree, as surfaces.
    static std::vector<MinimapSurface> SurfacesOf(const GameObject& root);
    // A white arrow pointing up on a clear ground, `size` pixels square, with a dark rim so it
    // reads over any floor.
    static std::vector<uint8_t> ArrowSprite(int size);
};

}  // namespace engine
