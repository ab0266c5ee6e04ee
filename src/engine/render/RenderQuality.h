#pragma once

namespace engine {

// What the renderer spends on looks, for machines of every speed: the share of the window's
// pixels the 3D view is drawn at (then stretched; the UI always draws at full size), the sun's
// shadow map, the surface textures with their normal maps, and whether light is worked out per
// pixel or, on slow machines, per corner (then only the albedo texture, lamps and shadow are per pixel).
struct RenderQuality {
    enum class Shadows { Off = 0, Low = 1, High = 2 };

    static constexpr float kMinRenderScale = 0.5f;

    float renderScale = 1;
    Shadows shadows = Shadows::High;
    bool surfaces = true;
    bool normalMaps = true;
    bool pixelLighting = true;

    // Render scale kept within kMinRenderScale .. 1.
    float ClampedScale() const {
        return renderScale < kMinRenderScale ? kMinRenderScale : renderScale > 1 ? 1 : renderScale;
    }
};

}  // namespace engine
