/*
 * Turns resource paths into templates, sprites and sorted clip lists. Descriptor images reach the
 * shared sprite library by two routes: LoadSprite draws the pixels at once, while
 * LoadTemplateSprites parses at once and leaves the drawing to a callback. Both use the path
 * without its extension as the key and ask the library for it before registering. Window templates
 * take one more step, through a JSON table that maps window types to paths.
 */
#include "frontend/services/ResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "frontend/services/SpriteDescriptor.h"

// The constructor has to be public for make_unique, so the private CreationKey is what restricts
// creation; this initializer is in class scope and may name it.
engine::LazyInstance<ResourceManager> ResourceManager::instance{
    [] { return std::make_unique<ResourceManager>(CreationKey{}); }};

namespace {

constexpr const char* kJson = ".json";

// Only the last extension is dropped, and generic_string writes forward slashes on every platform,
// so "LeaderBoard/Rank/Rank1.json" gives "LeaderBoard/Rank/Rank1", the same form of key the other
// loaders build.
std::string WithoutExtension(const std::string& path) {
    std::filesystem::path p(path);
    return (p.parent_path() / p.stem()).generic_string();
}

// An image is a shape descriptor: checked, drawn once into the sprite library under its path
// (what UI images name), and drawn again only when the library was cleared.
Sprite LoadSprite(const std::string& path) {
    // Parsing comes before the library lookup, so a broken descriptor throws even when its picture
    // is already registered.
    const SpriteDescriptor d = SpriteDescriptor::Parse(engine::Resources::LoadJson(path), path + kJson);
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    if (!library.Has(path)) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = d.Rasterize(SpriteDescriptor::kPixelsPerUnit, w, h);
        library.RegisterProcedural(path, w, h, std::move(rgba));
    }
    return Sprite{std::filesystem::path(path).stem().string(), path};
}

std::vector<Sprite> LoadSprites(const std::string& folder) {
    std::vector<Sprite> out;
    for (const std::string& file : engine::Resources::List(folder, kJson, true))
        out.push_back(LoadSprite(WithoutExtension(file)));
    // Ordinal order of the names, whatever folder each came from.
    std::stable_sort(out.begin(), out.end(),
                     [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    return out;
}

}  // namespace

ResourceManager& ResourceManager::GetInstance() {
    return instance.Get();
}

std::vector<std::string> ResourceManager::GetAllAudioClip() const {
    std::vector<std::string> clips = engine::Resources::List("Music", ".wav", true);
    // Compares file names without folder or extension, so a clip's subfolder does not affect its
    // place; clips with equal names keep the order List gave them.
    std::stable_sort(clips.begin(), clips.end(), [](const std::string& a, const std::string& b) {
        return std::filesystem::path(a).stem().string() < std::filesystem::path(b).stem().string();
    });
    return clips;
}

// Reads the table anew on each call and checks every row, not just the requested one, so a bad
// entry for one window stops the lookup of any other.
std::string ResourceManager::GetWindowTemplatePath(UIType uiType) const {
    const std::string file = std::string(kWindowTable) + kJson;
    engine::JsonReader table(engine::Resources::LoadJson(kWindowTable), file);
    table.Comment();
    engine::JsonReader& windows = table.Object("windows");
    std::string found;
    for (const std::string& name : windows.Keys()) {
        std::optional<UIType> type = UITypeFromName(name);
        // Refusing UnKnown as a key means a request for it can never set `found` and ends in the
        // out_of_range below.
        if (!type || *type == UIType::UnKnown) windows.Fail(name, "is not a window type");
        std::string path;
        windows.Field(name, path);
        if (path.empty()) windows.Fail(name, "the template path must not be empty");
        if (*type == uiType) found = path;
    }
    table.Finish();
    if (found.empty())
        throw std::out_of_range("no window template path for UIType " + std::string(UITypeName(uiType)) +
                                " (" + std::to_string(static_cast<int>(uiType)) + ")");
    return kUIRelativePath + found;
}

GameTemplate ResourceManager::GetWindowTemplate(UIType uiType) const {
    return GameTemplate::Load(GetWindowTemplatePath(uiType));
}

GameTemplate ResourceManager::GetWindowPanelTemplate() const {
    return GameTemplate::Load("UIInterface/Common/UIWindowPanel");
}

GameTemplate ResourceManager::GetTips() const {
    return GameTemplate::Load("UIInterface/Common/Tips");
}

GameTemplate ResourceManager::LoadWeapon(const std::string& name) const {
    return GameTemplate::Load("WeaponModel/" + name);
}

std::vector<GameTemplate> ResourceManager::GetHandsWeaponModels(const std::string& path) const {
    std::vector<GameTemplate> out;
    for (const std::string& file : engine::Resources::List("WeaponInGame/" + path, kJson, true))
        out.push_back(GameTemplate::Load(WithoutExtension(file)));
    std::stable_sort(out.begin(), out.end(),
                     [](const GameTemplate& a, const GameTemplate& b) { return a.name() < b.name(); });
    return out;
}

Sprite ResourceManager::GetHeadSprite(int headindex) const {
    if (headindex >= 1 && headindex <= 9)
        return LoadSprite("HeadSprite/HeadSprites/HeadSprite" + std::to_string(headindex));
    return LoadSprite("HeadSprite/UnKnown/Unknown");
}

std::vector<Sprite> ResourceManager::GetHeadSprites() const {
    return LoadSprites("HeadSprite/HeadSprites");
}

Sprite ResourceManager::GetLeaderBoardRankIMg(int rank) const {
    // Rank 0 gives "Rank1" and rank 7 gives "Rank3", so the path always names one of three files.
    return LoadSprite("LeaderBoard/Rank/Rank" + std::to_string(std::clamp(rank, 1, 3)));
}

std::vector<Sprite> ResourceManager::GetBlingBlingSprites() const {
    return LoadSprites("UIInterface/BlingBling");
}

void ResourceManager::LoadTemplateSprites(engine::GameObject& root) const {
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>(true)) {
        const std::string& path = image->sprite;
        // Exists is asked before LoadJson because a missing file would throw there, while a sprite
        // without a descriptor is allowed here.
        if (path.empty() || library.Has(path) || !engine::Resources::Exists(path + kJson)) continue;
        // Checked now, so broken content stops the window; drawn when first shown.
        auto descriptor = std::make_shared<const SpriteDescriptor>(
            SpriteDescriptor::Parse(engine::Resources::LoadJson(path), path + kJson));
        // The callback holds its own shared pointer, which keeps the parsed descriptor alive after
        // this loop and function have ended.
        library.RegisterDeferred(path, [descriptor] {
            engine::SpriteImage drawn;
            drawn.rgba = descriptor->Rasterize(SpriteDescriptor::kPixelsPerUnit, drawn.width, drawn.height);
            return drawn;
        });
    }
}
