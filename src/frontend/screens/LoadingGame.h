#pragma once

#include <string>

#include "frontend/screens/LoadingProgressBar.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class GameObject;
}

// The loading window (UIType Loading) between the menu and a match. When shown it shows the
// mission picture when GameConst's current map is a mission map (its name contains "NormalMap"),
// otherwise the deathmatch picture, shows the top banner and, when the rectangle banner has an
// ad loaded, that banner at the centre of the screen; when hidden (the scene changes under it)
// it hides both banners. The ad service may be absent: then there are no banners.
//
// LoadScene(name) loads the match scene behind the window's progress bar (LoadingProgressBar):
// the window stays at least `_bannarShowTime` seconds and then the match scene replaces the
// menu scene.
//
// Content: those of UIBaseWindow and of the bar, `_normalLoading` and `_pvpLoading` (the two
// pictures, object paths, both required).
class LoadingGame : public UIBaseWindow, public LoadingProgressBar {
public:
    static constexpr const char* kMissionMapMark = "NormalMap";

    engine::GameObject* _normalLoading = nullptr;
    engine::GameObject* _pvpLoading = nullptr;
    bool isNormal = false;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadScene(const std::string& sceneName);
};
