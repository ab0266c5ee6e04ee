#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchKit.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace kittest {

using namespace engine;

// A headless world with a UI event system, a touch kit, a script source and a 1280 x 720
// canvas. Frames are 1/60 s.
class KitScene : public ::testing::Test {
protected:
    World world;
    UiEventSystem* ui = nullptr;
    TouchKit* kit = nullptr;
    std::unique_ptr<ScriptedInput> script;
    GameObject* canvas = nullptr;

    KitScene() {
        Canvas::SetScreenSize({1280, 720});
        ui = world.AddSystem(std::make_unique<UiEventSystem>());
        kit = &TouchKit::Install(world);
        script = std::make_unique<ScriptedInput>(*kit);
        canvas = world.ActiveScene().CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    ~KitScene() override { script.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.f / 60.f);
    }
    // The frame the next Step runs.
    static long long Next() { return Time::frameCount() + 1; }

    // An inactive rect in screen terms (top-left origin, y down) under `parent`; activate it
    // once its components are set up.
    GameObject* Rect(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* g = world.ActiveScene().CreateGameObject(name, &parent->transform());
        g->SetActive(false);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {x, -y};
        rt->sizeDelta = {w, h};
        g->AddComponent<Image>();
        return g;
    }

    TouchButton* Button(const std::string& control, float x, float y, float w, float h) {
        GameObject* g = Rect(control, canvas, x, y, w, h);
        auto* b = g->AddComponent<TouchButton>();
        b->controlName = control;
        g->SetActive(true);
        return b;
    }

    TouchPad* Pad(const std::string& control, float x, float y, float w, float h, float sensitivity = 20) {
        GameObject* g = Rect(control, canvas, x, y, w, h);
        auto* p = g->AddComponent<TouchPad>();
        p->controlName = control;
        p->sensitivity = sensitivity;
        g->SetActive(true);
        return p;
    }

    // A stick whose touch area is the given rect; its base is a `baseSize` square centred in the
    // area, the knob a child of the base.
    TouchJoystick* Joystick(const std::string& control, float x, float y, float w, float h, float baseSize,
                            bool dynamicOrigin = false) {
        GameObject* area = Rect(control, canvas, x, y, w, h);
        GameObject* base = world.ActiveScene().CreateGameObject("Base", &area->transform());
        auto* brt = base->AddComponent<RectTransform>();
        brt->sizeDelta = {baseSize, baseSize};
        base->AddComponent<Image>();
        GameObject* knob = world.ActiveScene().CreateGameObject("Knob", &base->transform());
        knob->AddComponent<RectTransform>()->sizeDelta = {baseSize / 3, baseSize / 3};
        knob->AddComponent<Image>();
        auto* j = area->AddComponent<TouchJoystick>();
        j->controlName = control;
        j->base = brt;
        j->knob = knob->GetComponent<RectTransform>();
        j->dynamicOrigin = dynamicOrigin;
        area->SetActive(true);
        return j;
    }
};

}  // namespace kittest
