/*
 * Makes sure a sprite is registered in the shared library before an image draws it. DrawTree
 * passes the name held by each image of a UI tree to Ensure, which registers the vignette as a
 * deferred painter and rasterizes other names from their descriptor at once. Names already in the
 * library are left alone, so repeated calls do not redraw them.
 */
#include "controls_hud/HudSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "frontend/services/SpriteDescriptor.h"

namespace {

engine::SpriteImage PaintVignette() {
    constexpr int kSize = 128;
    engine::SpriteImage image;
    image.width = image.height = kSize;
    image.rgba.assign(static_cast<size_t>(kSize * kSize * 4), 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            // Distance from the centre runs from 0 to about 1.4; alpha is 0 up to 0.62 and full
            // from 1.38. At x 127, y 64 the distance is about 0.99, t about 0.49, the smoothed a
            // about 0.48, and the stored alpha 99.
            const float t = std::clamp((std::sqrt(u * u + v * v) - 0.62f) / (1.38f - 0.62f), 0.f, 1.f);
            const float a = t * t * (3 - 2 * t);
            image.rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(std::pow(a, 1.3f) * 255));
        }
    return image;
}

}  // namespace

void HudSprites::Ensure(const std::string& sprite) {
    if (sprite.empty()) return;
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    if (sprite == kVignette) {
        // Painted when first drawn, so a headless match never pays for it.
        if (!library.Has(sprite)) library.RegisterDeferred(sprite, PaintVignette);
        return;
    }
    const std::string file = sprite + ".json";
    if (!engine::Resources::Exists(file) || library.Has(sprite)) return;
    const SpriteDescriptor d = SpriteDescriptor::Parse(engine::Resources::LoadJson(file), file);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = d.Rasterize(SpriteDescriptor::kPixelsPerUnit, w, h);
    library.RegisterProcedural(sprite, w, h, std::move(rgba));
}

void HudSprites::DrawTree(engine::GameObject& root) {
    for (engine::Image* image : root.GetComponentsInChildren<engine::Image>(true)) Ensure(image->sprite);
}
