#pragma once

#include <vector>

#include "engine/render/RenderQuality.h"

namespace engine {

class SettingsStore;

// The render quality a machine keeps: the player's choice stored under kScaleKey (percent, 50 ..
// 100), kShadowsKey (0 off, 1 low, 2 high), kSurfacesKey (1 textured) and kLightingKey (1 per
// pixel, 0 per corner), or, on the first run
// that draws a world, a choice made by timing kFrames frames of it with everything on (frames that
// draw fewer than kMinMeshes meshes, such as a menu, do not count, nor the first kWarmUpFrames
// of a world, which upload meshes and textures) and then stored.
class RenderQualityProbe {
public:
    static constexpr const char* kScaleKey = "RenderScale";
    static constexpr const char* kShadowsKey = "RenderShadows";
    static constexpr const char* kSurfacesKey = "RenderSurfaces";
    static constexpr const char* kLightingKey = "RenderLighting";
    static constexpr int kFrames = 90;
    static constexpr int kMinMeshes = 40;
    static constexpr int kWarmUpFrames = 60;

    // The stored choice, kept within its ranges; false (and `quality` untouched) when none is.
    static bool Load(const SettingsStore& store, RenderQuality& quality);
    static void Save(SettingsStore& store, const RenderQuality& quality);
    // What a machine whose median frame took `medianMs` with everything on should draw.
    static RenderQuality Choose(double medianMs);

    // One drawn frame's time; true once kFrames counted, with `chosen` filled.
    bool AddFrame(double milliseconds, int meshesDrawn, RenderQuality& chosen);

private:
    int warmUp_ = 0;
    std::vector<double> frames_;
};

}  // namespace engine
