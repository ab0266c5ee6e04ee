#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/screens/MainMenuFixture.h"
#include "frontend/screens/MapChoosePlane.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/Tips.h"
#include "frontend/windows/UIWindowManager.h"
#include "profile/CharacterManager.h"

namespace shoptest {

// The menu scene with the catalogue of weapons and characters, settled at home (the daily bonus
// already seen), ready to open the shop or the character screen as the main menu's buttons do.
class Shop {
public:
    explicit Shop(menutest::Services s = menutest::Services()) {
        m.StartServices(s);
        characters = m.world()
                         .PersistentScene()
                         .CreateGameObject("CharacterManager")
                         ->AddComponent<CharacterManager>();
        m.Frames(1);
        Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.OpenAndSettle();
    }

    static engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }
    ArchiveData& profile() { return m.profile(); }

    // Opens `type` from the main menu and lets its opening animation end.
    void Open(UIType type) {
        m.controller().Push(type);
        m.Seconds(1);
    }
    engine::GameObject& Widget(UIType type, const std::string& name) {
        UIBaseWindow* w = UIWindowManager::GetInstance().FindWindow(type);
        if (!w) throw std::runtime_error("the window is not open");
        // "Entry/Child": the child of a grid entry.
        engine::Transform* at = &w->transform();
        size_t from = 0;
        while (at) {
            const size_t slash = name.find('/', from);
            at = GameUtility::FindDeepChildTransform(at, name.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        if (!at) throw std::runtime_error("the window has no '" + name + "'");
        return at->gameObject();
    }
    bool Shown(UIType type, const std::string& name) { return Widget(type, name).activeInHierarchy(); }
    std::string Text(UIType type, const std::string& name) {
        engine::Text* t = Widget(type, name).GetComponent<engine::Text>();
        return t ? t->text : "(no text)";
    }
    // A press on the widget, and a frame for it to act. A grid entry is first scrolled into view,
    // as a player would drag it there.
    void Tap(UIType type, const std::string& name) {
        engine::GameObject& widget = Widget(type, name);
        if (auto* scroll = widget.GetComponentInParent<engine::ScrollRect>()) {
            engine::Canvas::ForceUpdateCanvases();
            auto* content = scroll->content.Get();
            if (content && widget.transform().GetParent() == &content->transform()) {
                const auto* cell = widget.GetComponent<engine::RectTransform>();
                const float range = content->rect().height -
                                    scroll->gameObject().GetComponent<engine::RectTransform>()->rect().height;
                if (range > 0)
                    scroll->SetVerticalNormalizedPosition(
                        1 - std::clamp(-cell->anchoredPosition.y - 20, 0.f, range) / range);
                engine::Canvas::ForceUpdateCanvases();
            }
        }
        m.menu.Tap(widget);
        m.Frames(1);
    }
    // The toast on screen now ("" when none).
    static std::string Toast() {
        engine::GameObject* g = engine::GameObject::Find("Tips");
        Tips* tips = g ? g->GetComponent<Tips>() : nullptr;
        return tips ? tips->contentText()->text : "";
    }

    menutest::MainMenu m;
    CharacterManager* characters = nullptr;
};

// Ads that always have a video, shown for 2 s and then closed by themselves.
inline menutest::Services WithVideos() {
    menutest::Services s;
    s.ads = true;
    s.adSettings.fillRate = 1;
    s.adSettings.videoLoadSeconds = 0.5;
    s.adSettings.videoSeconds = 2;
    s.adSettings.autoClose = true;
    return s;
}

}  // namespace shoptest
