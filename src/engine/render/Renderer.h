#pragma once

#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderQualityProbe.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class FontLibrary;
class SpriteLibrary;

// The render system. Each Render(), when a GL 3.3 context is current, it draws every enabled
// camera in increasing depth into the bound framebuffer (sized from the current window's
// drawable), each with the meshes, decals, particles and lines on the layers it sees, then the
// UI draw list on top. Below full render scale the cameras draw into a smaller offscreen view
// that is stretched over the window before the UI. It never creates a window or a context, never swaps
// buffers, and with no context current (headless) it draws nothing and costs nothing; the scene math still
// works. GL objects are made on the first frame with a context and belong to that context: call ReleaseGpu
// while it is still current before destroying it (the destructor does so if it is).
class Renderer : public System {
public:
    explicit Renderer(SpriteLibrary* sprites = nullptr);
    ~Renderer() override;

    void Render() override;
    // Where the UI comes from; called once per rendered frame. Unset means no UI.
    void SetUiSource(std::function<UiDrawList()> source) { uiSource_ = std::move(source); }

    const FrameStats& Stats() const { return stats_; }
    // Takes effect from the next frame, and ends the first-run measurement (RenderQualityProbe):
    // the one who sets it knows best.
    void SetQuality(const RenderQuality& quality) {
        quality_ = quality;
        probing_ = false;
        qualityKnown_ = true;
    }
    const RenderQuality& Quality() const { return quality_; }
    // Loaded on first use (text needs no GL, so this works headless too).
    FontLibrary& Fonts();
    SpriteLibrary& Sprites() { return sprites_; }

    void ReleaseGpu();

private:
    struct Gpu;
    bool EnsureGpu();
    // The stored quality on the first frame, then the first-run measurement while it lasts.
    void UpdateQuality(int lastMeshes, double nowMs);

    SpriteLibrary& sprites_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<Gpu> gpu_;
    std::function<UiDrawList()> uiSource_;
    FrameStats stats_;
    RenderQuality quality_;
    RenderQualityProbe probe_;
    // The stored quality was looked for (on the first frame with a context).
    bool qualityKnown_ = false;
    bool probing_ = false;
    double lastFrameStart_ = 0;
    bool failed_ = false;
};

}  // namespace engine
