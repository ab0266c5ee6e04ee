/*
 * Builds each menu window from two templates, the window and a holder around it, and hands the
 * same one back while it lives. Both maps hold engine::Ref values, so a destroyed object reads as
 * null and a lookup treats it like a window that was never made.
 */
#include "frontend/windows/UIWindowManager.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontend/services/GameTemplate.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/UIBaseWindow.h"
#include "frontend/windows/UIWindowPanel.h"

std::unique_ptr<UIWindowManager> UIWindowManager::instance;

UIWindowManager& UIWindowManager::GetInstance() {
    if (!instance) instance = std::make_unique<UIWindowManager>(CreationKey{});
    return *instance;
}

UIBaseWindow* UIWindowManager::FindWindow(UIType type) const {
    auto it = allWindowDic.find(type);
    return it == allWindowDic.end() ? nullptr : it->second.Get();
}

UIBaseWindow* UIWindowManager::GetWindow(UIType type) {
    if (UIBaseWindow* existing = FindWindow(type)) return existing;
    // The entry can outlast its window. Clearing it and the leftover holder first means that a
    // failure further down leaves nothing stale behind.
    allWindowDic.erase(type);
    if (auto stale = holders_.find(type); stale != holders_.end()) {
        if (engine::GameObject* emptyHolder = stale->second.Get()) engine::Destroy(emptyHolder);
        holders_.erase(stale);
    }

    // Both templates are fetched before either is instantiated, so a type without a path throws
    // while the scene is still unchanged.
    const ResourceManager& resources = ResourceManager::GetInstance();
    const GameTemplate windowTemplate = resources.GetWindowTemplate(type);
    const GameTemplate panelTemplate = resources.GetWindowPanelTemplate();

    engine::GameObject* windowObject = windowTemplate.Instantiate();
    auto* window = windowObject->GetComponent<UIBaseWindow>();
    if (!window) {
        engine::Destroy(windowObject);
        throw engine::ContentError(
            windowTemplate.path() +
            ".json: a window template needs a window component (a UIBaseWindow) on its root");
    }
    engine::GameObject* holderObject = panelTemplate.Instantiate();
    auto* holder = holderObject->GetComponent<UIWindowPanel>();
    if (!holder) {
        // The window already exists at this point, so both objects have to go before the throw.
        engine::Destroy(windowObject);
        engine::Destroy(holderObject);
        throw engine::ContentError(panelTemplate.path() +
                                   ".json: the window panel needs a UIWindowPanel on its root");
    }

    resources.LoadTemplateSprites(*windowObject);
    resources.LoadTemplateSprites(*holderObject);

    const std::string name(UITypeName(type));
    windowObject->name = name;
    holderObject->name = name + "Panel";
    windowObject->transform().SetParent(&holderObject->transform(), false);
    holder->uiwindow = window;
    window->uiWindowPanel = holder;
    window->selfUIType = type;
    // Recorded last, so neither map refers to a half-built window after a throw and the next
    // request starts over.
    allWindowDic[type] = window;
    holders_[type] = holderObject;
    return window;
}
