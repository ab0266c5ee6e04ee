#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdNetworkSettings.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Text.h"
#include "frontend/screens/LoadingGame.h"
#include "frontend/screens/MapLevelPlane.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/MenuFixture.h"
#include "profile/ArchiveData.h"
#include "profile/GameConst.h"

namespace mapscreentest {

// The menu of windowstest::Menu (on a screen of the size given) with the map screen opened the
// way the main menu opens it, and ways to look at it and press it by widget name. GameConst is
// put back as a new run has it.
class MapScreen : public windowstest::Menu {
public:
    explicit MapScreen(engine::Vector2 screen = {1280, 720}) {
        ResetChoice();
        engine::Canvas::SetScreenSize(screen);
        Open();
    }
    ~MapScreen() {
        engine::Localization::Instance().SetLanguage("English");
        ResetChoice();
        if (ads_) engine::AdNetwork::Instance().Reset();
    }

    static void ResetChoice() {
        GameConst& game = GameConst::GetInstance();
        game.currentMapName.clear();
        game.currentNormalMapLevel = 1;
        game.currentMapIndex = 0;
        game.isTeamMode = true;
    }

    // Opens the map screen and waits until it is open and its preselection ran.
    MapLevelPlane* OpenMapScreen() {
        controller->Push(UIType::MapChoosePlane);
        Seconds(1);
        return Plane();
    }
    MapLevelPlane* Plane() const { return dynamic_cast<MapLevelPlane*>(Window(UIType::MapChoosePlane)); }

    // "A/B/C": C somewhere under B somewhere under A somewhere in the screen.
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* at = &Plane()->transform();
        size_t from = 0;
        while (at && from <= path.size()) {
            const size_t slash = std::min(path.find('/', from), path.size());
            at = GameUtility::FindDeepChildTransform(at, path.substr(from, slash - from));
            from = slash + 1;
        }
        return at ? &at->gameObject() : nullptr;
    }
    engine::GameObject& Get(const std::string& name) const {
        engine::GameObject* found = Find(name);
        if (!found) throw std::runtime_error("the map screen has no '" + name + "'");
        return *found;
    }
    std::string TextOf(const std::string& name) const { return Get(name).GetComponent<engine::Text>()->text; }
    bool ShownOnScreen(const std::string& name) const { return Get(name).activeInHierarchy(); }
    void Press(const std::string& name) {
        Tap(Get(name));
        Frames(1);
    }
    // A level item of the mission panel, "Level_<k>".
    engine::GameObject& Level(int k) const { return Get("Level_" + std::to_string(k)); }
    bool LevelChosen(int k) const {
        return GameUtility::FindDeepChild<engine::GameObject>(&Level(k).transform(), "effectNowChoice")
            ->activeSelf();
    }
    bool LevelLocked(int k) const {
        return GameUtility::FindDeepChild<engine::GameObject>(&Level(k).transform(), "effectLock")
            ->activeSelf();
    }
    bool MapSelected(const std::string& mapName) const {
        return GameUtility::FindDeepChild<engine::GameObject>(&Get(mapName).transform(), "Image_Selected")
            ->activeSelf();
    }
    bool MapLocked(const std::string& mapName) const {
        return GameUtility::FindDeepChild<engine::GameObject>(&Get(mapName).transform(), "Lock")
            ->activeSelf();
    }

    // The ad service as start-up makes it, on a network that fills every request quickly.
    AdServiceManager* Ads(float fillRate = 1) {
        engine::AdNetworkSettings s;
        s.fillRate = fillRate;
        s.videoLoadSeconds = 0.2;
        s.bannerLoadSeconds = 0.2;
        s.videoRetrySeconds = 1;
        s.videoSeconds = 1;
        engine::AdNetwork::Instance().Reset(s);
        ads_ = app.world()
                   .PersistentScene()
                   .CreateGameObject("AdServiceManager")
                   ->AddComponent<AdServiceManager>();
        Seconds(0.5);
        return ads_;
    }
    // Plays the shown video to its end and closes it.
    void WatchVideo() {
        Seconds(1.3);
        engine::AdNetwork::Instance().PressClose();
        Frames(2);
    }

    ArchiveData& archive = ArchiveData::GetInstance();

private:
    AdServiceManager* ads_ = nullptr;
};

}  // namespace mapscreentest
