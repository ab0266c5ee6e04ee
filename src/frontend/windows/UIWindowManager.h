#pragma once

#include <map>
#include <memory>

#include "engine/core/Object.h"
#include "frontend/windows/UIType.h"

namespace engine {
class GameObject;
}

class UIBaseWindow;

// Creates and keeps the menu windows, one per type. A plain service created on first use; it
// outlives scenes, and a window whose object was destroyed (its scene unloaded, or someone
// destroyed it) is made again on the next request.
class UIWindowManager {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    explicit UIWindowManager(CreationKey) {}
    UIWindowManager(const UIWindowManager&) = delete;
    UIWindowManager& operator=(const UIWindowManager&) = delete;

    static UIWindowManager& GetInstance();

    // The window of `type`, created on first request in the active scene: the window from
    // ResourceManager::GetWindowTemplate(type), named after the enumerator ("ShopPlane"), inside
    // a holder from GetWindowPanelTemplate() named the enumerator + "Panel", keeping its local
    // layout there; holder and window are linked both ways and selfUIType is set; the pictures
    // both name are drawn (ResourceManager::LoadTemplateSprites). The holder is
    // a root object, visible as its template says, until a layer takes it. A holder left
    // without its window is destroyed when the window is made again.
    // Throws std::out_of_range for a type without a template path (UnKnown), and
    // engine::ContentError for a missing template or one without a UIBaseWindow (window) or a
    // UIWindowPanel (holder) on its root.
    UIBaseWindow* GetWindow(UIType type);

    // The window of `type` if it exists now, without creating it.
    UIBaseWindow* FindWindow(UIType type) const;

private:
    static std::unique_ptr<UIWindowManager> instance;
    std::map<UIType, engine::Ref<UIBaseWindow>> allWindowDic;
    // The holder made with each window: when only the window was destroyed, its empty holder
    // (a background that would still cover the screen) goes with it.
    std::map<UIType, engine::Ref<engine::GameObject>> holders_;
};
