/*
 * Rasterizes shape descriptors and registers the pixels under their sprite path. A whole object
 * tree is readied by running the single-path step on each of its images.
 */
#include "match/DescriptorSprites.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "frontend/services/SpriteDescriptor.h"

bool DescriptorSprites::Ensure(const std::string& path) {
    if (path.empty()) return false;
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    const std::string file = path + ".json";
    if (!engine::Resources::Exists(file)) return false;
    // A registered path is not rasterized again, so images sharing a sprite cost one drawing and
    // repeated calls are cheap.
    if (library.Has(path)) return true;
    const SpriteDescriptor d = SpriteDescriptor::Parse(engine::Resources::LoadJson(file), file);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = d.Rasterize(SpriteDescriptor::kPixelsPerUnit, w, h);
    library.RegisterProcedural(path, w, h, std::move(rgba));
    return true;
}

void DescriptorSprites::EnsureAll(engine::GameObject& root) {
    for (engine::Image* image : root.GetComponentsInChildren<engine::Image>(true)) Ensure(image->sprite);
}
