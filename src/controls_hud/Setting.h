#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class UICtlCustomize;

// The settings window (UIType Setting): music, sound, automatic fire, aim assist, blood colour,
// look sensitivity (SensivitySlider) and the control-layout editor (`customPlane`). It lives twice:
// as a window of the menu and as a panel of each match's HUD; `inGame` is true when no window
// controller exists when it is created. Every choice is stored in the profile at once and
// announced on the event bus. In a match the game stands still (time scale 0) while the panel
// shows and the reload and main-menu buttons restart the match or leave for the menu; in the menu
// those two buttons are hidden. The back key (Escape) closes the layout editor when it is open,
// else the window. Widgets are found by name when it is created; a missing one is broken content
// (engine::ContentError), except the leave button ("Button_Leave"), which a template may lack.
class Setting : public UIBaseWindow {
public:
    static constexpr const char* kBackKeyButton = "Escape";
    static constexpr float kLeaveDelay = 0.1f;

    engine::Ref<UICtlCustomize> customPlane;
    bool inGame = false;

    engine::Button* _btnClose = nullptr;
    engine::Button* _btnReloadGame = nullptr;
    engine::Button* _btnMainInterFace = nullptr;
    engine::Button* _btnCustomSize = nullptr;
    engine::Button* _btnLeave = nullptr;
    engine::Toggle* _musicToggle = nullptr;
    engine::Toggle* _soundToggle = nullptr;
    engine::Toggle* _bloodGreenToggle = nullptr;
    engine::Toggle* _bloodBlueToggle = nullptr;
    engine::Toggle* _bloodRedToggle = nullptr;
    engine::Toggle* _autoShootToggle = nullptr;
    engine::Toggle* _autoAimToggle = nullptr;

    // Fields: those of UIBaseWindow, customPlane (object path).
    void Configure(engine::ConfigReader& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnMusicToggleChanged(bool isOn);
    void OnSoundToggleChanged(bool isOn);
    void OnAutoShootToggleChanged(bool isOn);
    void OnAutoAimToggleChanged(bool isOn);
    void OnToggleBloodColor(int id);
    void OnClickCustomSizeBtn();
    void OnClickReloadBtn();
    void OnClickMainInterFaceBtn();
    void OnClickLeaveGame();
    void OnClickCloseBtn();
    // The back key: closes the layout editor if it is open, else the window. In the menu the
    // window controller hands it over; in a match the window reads the key itself.
    bool TakesBackKey() const override { return true; }
    void OnBackKey() override;

private:
    engine::Routine LeaveAfter(float seconds);

    float leaveX_ = 0;
    bool leavePlaced_ = false;
};
