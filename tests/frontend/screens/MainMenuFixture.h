#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Device.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Button.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/MapChoosePlane.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"
#include "frontend/windows/MenuFixture.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponManager.h"

namespace menutest {

constexpr float kFrame = windowstest::kFrame;

// The run-wide services start-up makes that the main menu talks to; each may be left out.
struct Services {
    bool loadingOnces = true;
    bool weapons = true;
    bool tasks = true;
    bool audio = false;
    bool ads = false;
    bool gamesServices = true;
    engine::AdNetworkSettings adSettings;
};

// The menu scene of one run, headless: the window canvas (windowstest::Menu, a fresh profile)
// with the game's home view (UIInterface/MainMenu) as its mainPlane, over the persistent services
// that start-up makes, physics and the null audio device. The device language is English for the
// run, and both it and the texts' language are put back afterwards.
class MainMenu {
public:
    MainMenu() {
        // The synthesized clips (the menu music) are in the build's overlay.
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        world().AddSystem(std::make_unique<engine::PhysicsWorld>());
        world().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        world().ActiveScene().CreateGameObject("Ears")->AddComponent<engine::AudioListener>();
        engine::Device::SetSystemLanguage("English");
    }
    ~MainMenu() {
        engine::Device::SetSystemLanguage(savedDevice_);
        engine::Localization::Instance().SetLanguage(savedTexts_);
        engine::AdNetwork::Instance().Reset();
    }

    engine::World& world() { return menu.app.world(); }
    ArchiveData& profile() { return ArchiveData::GetInstance(); }

    // The start-up services, after their first frame.
    void StartServices(const Services& s = Services()) {
        engine::Scene& persistent = world().PersistentScene();
        if (s.loadingOnces) once = persistent.CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
        if (s.weapons) weapons = persistent.CreateGameObject("WeaponManager")->AddComponent<WeaponManager>();
        if (s.tasks) tasks = persistent.CreateGameObject("TaskManager")->AddComponent<TaskManager>();
        persistent.CreateGameObject("GameUtility")->AddComponent<GameUtility>();
        if (s.gamesServices)
            persistent.CreateGameObject("GamesServicesManager")->AddComponent<GamesServicesManager>();
        if (s.audio) engine::PrefabLoader::Instantiate("templates/services/AudioManager");
        if (s.ads) {
            engine::AdNetwork::Instance().Reset(s.adSettings);
            ads = persistent.CreateGameObject("AdServiceManager")->AddComponent<AdServiceManager>();
        }
        Frames(1);
    }

    // The menu scene: the window canvas and the home view, not yet through its first frame.
    MapChoosePlane* Open() {
        UIMainController* controller = menu.Open();
        home = engine::Instantiate("UIInterface/MainMenu");
        controller->mainPlane = home;
        plane = home->GetComponent<MapChoosePlane>();
        return plane;
    }
    // Open, then the first showing and its automatic sequence.
    MapChoosePlane* OpenAndSettle() {
        Open();
        Seconds(1);
        return plane;
    }

    UIMainController& controller() { return *menu.controller; }
    void Frames(int n) { menu.Frames(n); }
    void Seconds(double s) { menu.Seconds(s); }

    engine::GameObject& Widget(const char* name) {
        engine::GameObject* g = GameUtility::FindDeepChild<engine::GameObject>(&home->transform(), name);
        if (!g) throw std::runtime_error(std::string("the home view has no '") + name + "'");
        return *g;
    }
    bool Showing(const char* name) { return Widget(name).activeInHierarchy(); }
    void Tap(const char* name) { menu.Tap(Widget(name)); }
    bool HomeShown() const { return home && home->activeInHierarchy(); }

    // Closes every main window, as their close buttons would, so the player is home again.
    void GoHome() {
        while (!controller().windowStack().empty()) controller().Pop();
        Seconds(1);
    }

    windowstest::Menu menu;
    LoadingOnces* once = nullptr;
    WeaponManager* weapons = nullptr;
    TaskManager* tasks = nullptr;
    AdServiceManager* ads = nullptr;
    engine::GameObject* home = nullptr;
    MapChoosePlane* plane = nullptr;

private:
    std::string savedDevice_ = engine::Device::systemLanguage();
    std::string savedTexts_{engine::Localization::Instance().Language()};
};

}  // namespace menutest
