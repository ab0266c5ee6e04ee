#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// A headless match-like world for the HUD indicators: physics, the game's assets, a 1280 x 720
// screen, a root canvas and a main camera at the origin looking north (+Z).
class IndicatorsFixture : public SceneFixture {
protected:
    IndicatorsFixture() {
        engine::Canvas::SetScreenSize({1280, 720});
        engine::Camera::SetScreenSize(1280, 720);
        canvas = world.ActiveScene().CreateGameObject("HUD");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        eye = world.ActiveScene().CreateGameObject("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
    }

    engine::GameObject* Make(const std::string& name, engine::Vector3 at = {0, 0, 0},
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* g =
            world.ActiveScene().CreateGameObject(name, parent ? &parent->transform() : nullptr);
        g->transform().SetPosition(at);
        return g;
    }

    // A HUD text carrying component T.
    template <class T>
    T* Label(const std::string& name) {
        engine::GameObject* g = world.ActiveScene().CreateGameObject(name, &canvas->transform());
        g->AddComponent<engine::RectTransform>();
        text = g->AddComponent<engine::Text>();
        return g->AddComponent<T>();
    }

    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* eye = nullptr;
    engine::Camera* camera = nullptr;
    engine::Text* text = nullptr;
};
