#pragma once

#include <string>
#include <vector>

#include "engine/core/InstanceSlot.h"
#include "frontend/windows/UIBaseWindow.h"
#include "profile/GameConfig.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class MapChooseBtn;

// The map screen, opened as the window MapChoosePlane: three mode tabs (missions, team and solo
// deathmatch), a panel per mode, the offer to open a closed deathmatch map by a rewarded video,
// and the play button that starts the chosen match behind the loading window.
//
// Created: the mode comes from the stored "ChooseType" (0 missions, 1 team, anything else solo).
// Enabled: the tutorial pointers are set, and 0.1 s later the deathmatch map to preselect is
// chosen (team: the first button, solo: the button at half the list, unless "ChooseMapName"
// names one, whose half then sets the mode: the second half solo, the first team) and the tabs
// and panels show the mode. Panels are shown before a map choice is announced, so the buttons of
// the panel that opens hear it.
//
// Content: `_mapList` (the deathmatch map buttons, team maps first, then as many solo maps),
// `_modeEffect` and `_modeChoicePanel` (three each: missions, team, solo), the two tutorial
// pointers; the children "Button_Play", "Button_Normal", "Button_Team", "Button_Solo",
// "Button_Close", "LockTips" with "Button_UnLockMap" and "Button_CloseLockMap". A missing child
// is broken content (engine::ContentError).
class MapLevelPlane : public UIBaseWindow {
public:
    enum class MapMode { Normal = 0, Team = 1, Solo = 2 };

    static constexpr const char* kPlayButtonName = "Button_Play";
    static constexpr const char* kNormalButtonName = "Button_Normal";
    static constexpr const char* kTeamButtonName = "Button_Team";
    static constexpr const char* kSoloButtonName = "Button_Solo";
    static constexpr const char* kCloseButtonName = "Button_Close";
    static constexpr const char* kLockTipsName = "LockTips";
    static constexpr const char* kUnLockMapButtonName = "Button_UnLockMap";
    static constexpr const char* kCloseLockMapButtonName = "Button_CloseLockMap";
    static constexpr float kPreselectDelay = 0.1f;
    static constexpr int kModeCount = 3;

    // The open map screen; null when there is none.
    static inline engine::InstanceSlot<MapLevelPlane> instance;

    int _eachMapLevel = GameConfig::eachMapLevelCount;
    std::vector<MapChooseBtn*> _mapList;
    std::vector<engine::GameObject*> _modeEffect;
    std::vector<engine::GameObject*> _modeChoicePanel;
    engine::Button* _playBtn = nullptr;
    engine::Button* _normalBtn = nullptr;
    engine::Button* _teamTypeBtn = nullptr;
    engine::Button* _soloTypeBtn = nullptr;
    engine::Button* _closeBtn = nullptr;
    engine::GameObject* _lockTips = nullptr;
    engine::Button* _unLockMapBtn = nullptr;
    engine::Button* _closeLockMapBtn = nullptr;
    MapMode _currentMode = MapMode::Normal;
    std::string _oldChooseMapName = "null";
    std::string _buyMapName;
    engine::GameObject* turtoiFirstPlayObj = nullptr;
    engine::GameObject* turtoiTeamModeObj = nullptr;

    // Fields: those of UIBaseWindow, _mapList, _modeEffect, _modeChoicePanel, turtoiFirstPlayObj,
    // turtoiTeamModeObj (object paths).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Back on top (a window opened from here closed): the tutorial pointers are read again
    // from the profile, which that window may have changed; the map chosen stays chosen.
    void OnWindowEnter() override;

    void OnClickNormalBtn();
    void OnClickTeamBtn();
    void OnClickSoloBtn();
    void OnClickPlayBtn();
    void OnClickCloseBtn();
    void OnClickUnLockMapBtn();
    void OnClickCloseLockMapBtn();

    // Offers to open the chosen closed map (a map button calls it).
    void ShowLockTips();
    // The first button of the mode's half of _mapList (team: the first, solo: the middle one).
    MapChooseBtn* FirstMapOf(MapMode mode) const;
    // Tab highlight and panel i show exactly when the mode is i.
    void RefreshModePanels();

private:
    void SetTutorialPointers();
    void Preselect();
    void SelectMap(const std::string& mapName);
    MapChooseBtn* FindMapBtn(const std::string& mapName, int* position) const;
    void HideSelf();

    engine::RoutineId preselect_;
};
