#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/DamageMatchFixture.h"
#include "controls_hud/SimpleHUD.h"
#include "engine/core/PrefabLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

namespace hudtest {

constexpr const char* kTemplate = "UIInterface/hud/GameHUD";

// A match scene (the game's own player, bots and controllers, see combattest::MatchScene) with
// the HUD template instantiated over it and a UI event system on a 1280 x 720 screen. The
// recording HUD of the combat fixture is switched off, so the damage code finds the real one.
class HudScene : public combattest::MatchScene {
protected:
    HudScene() {
        engine::Canvas::SetScreenSize({1280, 720});
        events = world.AddSystem(std::make_unique<engine::UiEventSystem>());
        MatchScene::hud->gameObject().SetActive(false);
        root = engine::Instantiate(kTemplate);
        hud = root->GetComponent<SimpleHUD>();
    }

    engine::GameObject* Child(const std::string& path) const {
        engine::Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* g = Child(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& path) const {
        engine::GameObject* g = Child(path);
        EXPECT_NE(g, nullptr) << path;
        return g && g->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
    // Centre of a widget on the screen.
    engine::Vector2 CentreOf(const std::string& path) const {
        engine::Canvas::ForceUpdateCanvases();
        const engine::UiRect r = Get<engine::RectTransform>(path)->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Tap(const std::string& path) {
        const engine::Vector2 at = CentreOf(path);
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }

    engine::UiEventSystem* events = nullptr;
    engine::GameObject* root = nullptr;
    SimpleHUD* hud = nullptr;
};

}  // namespace hudtest
