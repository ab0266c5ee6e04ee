#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/InputEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/TouchKitSetup.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/services/ServicesTestSupport.h"
#include "frontend/windows/GameUIRoot.h"
#include "frontend/windows/UIBaseWindow.h"
#include "frontend/windows/UIMainController.h"
#include "frontend/windows/UIWindowManager.h"
#include "frontend/windows/UIWindowPanel.h"

namespace windowstest {

constexpr float kFrame = 1.f / 60;
constexpr const char* kMenuTemplate = "UIInterface/Common/UIRoot";

inline engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

// One run of the menu: a headless application (so quitting can be seen) with the UI event
// system and the touch kit on a 1280 x 720 screen, a fresh profile, and the menu's window canvas
// from its template: the three layers and the home view.
class Menu {
public:
    Menu() : app(Headless()) {
        engine::Canvas::SetScreenSize({1280, 720});
        events = app.world().AddSystem(std::make_unique<engine::UiEventSystem>());
        engine::InstallTouchKit(app);
    }
    ~Menu() {
        engine::Canvas::SetScreenSize({1280, 720});
        engine::Time::SetTimeScale(1);
    }

    UIMainController* Open() {
        root = engine::Instantiate(kMenuTemplate);
        controller = root->GetComponent<UIMainController>();
        return controller;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.world().Step(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    UIBaseWindow* Window(UIType type) const { return UIWindowManager::GetInstance().FindWindow(type); }
    engine::GameObject* Holder(UIType type) const {
        UIBaseWindow* w = Window(type);
        return w && w->uiWindowPanel ? &w->uiWindowPanel->gameObject() : nullptr;
    }
    bool Shown(UIType type) const {
        UIBaseWindow* w = Window(type);
        return w && w->gameObject().activeInHierarchy();
    }
    // The name of the layer that holds the window's holder ("" when none).
    std::string LayerOf(UIType type) const {
        engine::GameObject* h = Holder(type);
        engine::Transform* parent = h ? h->transform().GetParent() : nullptr;
        return parent ? parent->gameObject().name : "";
    }
    bool MainPlaneShown() const {
        return controller->mainPlane && controller->mainPlane->activeInHierarchy();
    }

    void Tap(engine::GameObject& widget) {
        engine::Canvas::ForceUpdateCanvases();
        const engine::UiRect r = widget.GetComponent<engine::RectTransform>()->GetScreenRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }

    // The device back key, down for one frame.
    void PressBackKey() {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.keyName = "AC Back";
        app.DispatchEvent(e);
        Frames(1);
        e.type = engine::InputEvent::Type::KeyUp;
        app.DispatchEvent(e);
    }

    services_test::FreshProfile profile;
    engine::Application app;
    engine::UiEventSystem* events = nullptr;
    engine::GameObject* root = nullptr;
    UIMainController* controller = nullptr;
};

// An asset folder of the test's own searched before the game's: it holds a window table and the
// window templates the test names, and the game's own files (the menu canvas, the window panel,
// the clips) are found behind it.
class ScratchWindows : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(dir.Path());
        engine::Resources::ClearOverlays();
        engine::Resources::AddOverlay(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::AddDefaultOverlays();
    }
    void TearDown() override {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
    }
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path p = dir.Path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        engine::Resources::ClearCache();
    }
    services_test::TempDir dir;
};

}  // namespace windowstest
