#include "engine/render/RenderQualityProbe.h"

#include <algorithm>

#include "engine/storage/SettingsStore.h"

namespace engine {

bool RenderQualityProbe::Load(const SettingsStore& store, RenderQuality& quality) {
    if (!store.HasKey(kShadowsKey)) return false;
    quality.shadows = static_cast<RenderQuality::Shadows>(std::clamp(store.GetInt(kShadowsKey, 2), 0, 2));
    quality.renderScale = static_cast<float>(std::clamp(store.GetInt(kScaleKey, 100), 50, 100)) / 100.f;
    quality.surfaces = store.GetInt(kSurfacesKey, 1) != 0;
    quality.pixelLighting = store.GetInt(kLightingKey, 1) != 0;
    quality.normalMaps = quality.surfaces && quality.pixelLighting;
    return true;
}

void RenderQualityProbe::Save(SettingsStore& store, const RenderQuality& quality) {
    SettingsStore::Group group(store);
    store.SetInt(kScaleKey, static_cast<int>(quality.ClampedScale() * 100.f + 0.5f));
    store.SetInt(kShadowsKey, static_cast<int>(quality.shadows));
    store.SetInt(kSurfacesKey, quality.surfaces ? 1 : 0);
    store.SetInt(kLightingKey, quality.pixelLighting ? 1 : 0);
    group.Commit();
}

RenderQuality RenderQualityProbe::Choose(double medianMs) {
    RenderQuality q;
    // Each step keeps a machine whose median frame took `medianMs` with everything on near 60
    // frames a second, by what each look cost in the shown-match benchmark: shadows go first,
    // then light per pixel (per corner it takes about half the time), then pixels.
    if (medianMs <= 12) return q;
    q.shadows = RenderQuality::Shadows::Low;
    if (medianMs <= 16) return q;
    q.shadows = RenderQuality::Shadows::Off;
    if (medianMs <= 24) return q;
    q.pixelLighting = false;
    q.normalMaps = false;
    if (medianMs <= 32) return q;
    q.renderScale = 0.75f;
    if (medianMs <= 44) return q;
    q.renderScale = RenderQuality::kMinRenderScale;
    return q;
}

bool RenderQualityProbe::AddFrame(double milliseconds, int meshesDrawn, RenderQuality& chosen) {
    if (meshesDrawn < kMinMeshes || milliseconds <= 0) return false;
    if (warmUp_ < kWarmUpFrames) {
        ++warmUp_;
        return false;
    }
    frames_.push_back(milliseconds);
    if (static_cast<int>(frames_.size()) < kFrames) return false;
    std::vector<double> sorted = frames_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    chosen = Choose(sorted[sorted.size() / 2]);
    frames_.clear();
    return true;
}

}  // namespace engine
