#pragma once

#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
}

// The quit confirmation window (UIType GameQuitPlane), opened by the main menu's quit button.
// "Button_QuitGame" quits the application 0.1 s (game time) later; "Button_QuitCancelGame"
// closes the top main window through the window controller, when there is one (a quit window
// shown outside the stack closes itself). While shown it shows the
// rectangle banner at the top if the ad facade has one loaded, and hides it when closed. Both
// buttons are found by name when the window is created; a missing one is broken content
// (engine::ContentError).
class GameQuitPanel : public UIBaseWindow {
public:
    static constexpr const char* kQuitGameName = "Button_QuitGame";
    static constexpr const char* kCancelQuitName = "Button_QuitCancelGame";
    static constexpr float kQuitDelay = 0.1f;

    engine::Button* _quitGameBtn = nullptr;
    engine::Button* _cancelQuitBtn = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClickQuitGameBtn();
    void OnClickCancelQuitBtn();

private:
    engine::Button* FindButton(const char* name) const;
};
