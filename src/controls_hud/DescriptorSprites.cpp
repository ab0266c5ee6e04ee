/*
 * Turns the shape descriptors named by a HUD's images into pixels and registers them in the shared
 * sprite library under the same names.
 */
#include "controls_hud/DescriptorSprites.h"

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "frontend/services/SpriteDescriptor.h"

void LoadDescriptorSprite(const std::string& name) {
    const std::string file = name + ".json";
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    // The library check comes before any parsing, so images sharing a sprite name cost one
    // rasterization and an already registered sprite is not replaced.
    if (name.empty() || library.Has(name) || !engine::Resources::Exists(file)) return;
    const SpriteDescriptor d = SpriteDescriptor::Parse(engine::Resources::LoadJson(file), file);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = d.Rasterize(SpriteDescriptor::kPixelsPerUnit, w, h);
    library.RegisterProcedural(name, w, h, std::move(rgba));
}

void LoadDescriptorSprites(const engine::GameObject& root) {
    for (engine::Image* img : root.GetComponentsInChildren<engine::Image>(true))
        LoadDescriptorSprite(img->sprite);
}
