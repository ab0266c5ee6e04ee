#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LazyInstance.h"
#include "frontend/services/GameTemplate.h"
#include "frontend/services/Sprite.h"
#include "frontend/windows/UIType.h"

namespace engine {
class GameObject;
}

// Loads the game's resources by their paths relative to the asset folder. A plain service created
// on first use. Lists are sorted by name in ordinal (byte) order, so "HeadSprite10" comes before
// "HeadSprite2". A missing or broken file throws engine::ContentError naming it. Images are
// drawn into the sprite library under their path the first time they load (see Sprite).
class ResourceManager {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    static constexpr const char* kWindowTable = "UIInterface/windows";
    static constexpr const char* kUIRelativePath = "UIInterface/";

    explicit ResourceManager(CreationKey) {}
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    static ResourceManager& GetInstance();

    // Resource paths (with extension) of every ".wav" clip under "Music/"; a clip's name is its
    // file name without the extension.
    std::vector<std::string> GetAllAudioClip() const;
    // "UIInterface/" + the window's path from the window table. A type without a path (UnKnown)
    // throws std::out_of_range.
    std::string GetWindowTemplatePath(UIType uiType) const;
    GameTemplate GetWindowTemplate(UIType uiType) const;
    GameTemplate GetWindowPanelTemplate() const;
    GameTemplate GetTips() const;
    GameTemplate LoadWeapon(const std::string& name) const;
    // Every template under "WeaponInGame/" + path.
    std::vector<GameTemplate> GetHandsWeaponModels(const std::string& path) const;

    // "HeadSprite/HeadSprites/HeadSprite<i>" for 1..9, otherwise "HeadSprite/UnKnown/Unknown".
    Sprite GetHeadSprite(int headindex) const;
    // Every image under "HeadSprite/HeadSprites/".
    std::vector<Sprite> GetHeadSprites() const;
    // "LeaderBoard/Rank/Rank<r>" with the rank clamped to 1..3.
    Sprite GetLeaderBoardRankIMg(int rank) const;
    // Every image under "UIInterface/BlingBling/" (animation frames).
    std::vector<Sprite> GetBlingBlingSprites() const;
    // Gives the sprite library the image of every Image under `root` (inactive ones included)
    // whose sprite names a descriptor ("<sprite>.json"): checked now (a broken one throws
    // engine::ContentError naming it), drawn the first time it is shown. A sprite the library
    // already has, or one without a descriptor (a PNG, or a plain rectangle), is left alone.
    void LoadTemplateSprites(engine::GameObject& root) const;

private:
    static engine::LazyInstance<ResourceManager> instance;
};
