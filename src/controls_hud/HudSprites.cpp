#include "controls_hud/HudSprites.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "frontend/services/SpriteDescriptor.h"

void HudSprites::Ensure(const std::string& sprite) {
    if (sprite.empty()) return;
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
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
