/*
 * Keeps a stack of window references in step with the child order of one layer object. Pop neither
 * destroys nor unparents the holder, so the window can be pushed again, here or on another layer.
 */
#include "frontend/windows/GameUIRoot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "frontend/windows/UIBaseWindow.h"
#include "frontend/windows/UIWindowManager.h"
#include "frontend/windows/UIWindowPanel.h"

REGISTER_COMPONENT(GameUIRoot);

namespace {

// The object to move and show for a window: its panel if it has one, else the window's own object.
engine::GameObject& HolderOf(UIBaseWindow& window) {
    return window.uiWindowPanel ? window.uiWindowPanel->gameObject() : window.gameObject();
}

}  // namespace

UIBaseWindow* GameUIRoot::Push(UIType type, bool onEnter) {
    UIBaseWindow* window = UIWindowManager::GetInstance().GetWindow(type);
    windowStack_.emplace_back(window);
    engine::Transform& holder = HolderOf(*window).transform();
    // Under the layer the holder keeps its own layout (it stretches over the layer).
    holder.SetParent(&transform(), false);
    holder.SetAsLastSibling();
    if (onEnter) {
        // The holder is activated first, so that OnWindowEnable starts its animation on a visible
        // window.
        holder.gameObject().SetActive(true);
        window->OnWindowEnable();
    }
    return window;
}

UIBaseWindow* GameUIRoot::Pop(bool onExit) {
    if (windowStack_.empty()) return nullptr;
    UIBaseWindow* window = windowStack_.back().Get();
    // The entry goes before the null test, so a destroyed window cannot stay on the stack and
    // block those below it.
    windowStack_.pop_back();
    if (!window) return nullptr;
    engine::Transform& holder = HolderOf(*window).transform();
    if (holder.GetParent()) holder.SetSiblingIndex(1);
    if (onExit) window->OnWindwoDisable();
    return window;
}
