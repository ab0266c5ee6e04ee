#pragma once

#include <string>

#include "engine/core/InstanceSlot.h"
#include "engine/core/Routine.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

class ChangeHeadPlane;

// The player profile window: head picture and name (editable), kill and head-shot totals, the
// games-services sign-in and sign-out buttons, the head chooser and the weapon list. The name is
// stored when the window stops being the top window or closes, and only when it is valid (at
// least 3 characters and within the field's limit). The main menu pushes it and then calls
// OnPlaneEnable.
class SelfProfile : public UIBaseWindow {
public:
    static inline engine::InstanceSlot<SelfProfile> instance;
    static constexpr int kMinNameLength = 3;
    static constexpr float kBlinkSeconds = 0.8f;
    static constexpr const char* kNoTotal = "---";

    bool isForced = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnWindowExit() override;
    void OnWindwoDisable() override;

    void OnPlaneEnable();
    void RefreshInfo();
    void OnNameChanged(const std::string& name);
    // A valid name goes to the games services; an invalid one is dropped.
    void CommitName();
    bool IsValidName(const std::string& name) const;

    void OnClickChangeHeadBtn();
    void OnClickCloseBtn();
    void OnClickSignInBtn();
    void OnClickSignOutBtn();
    void ShowInfoPlane();

private:
    engine::Routine BlinkTips();
    void OnSelfInfoChanged();

    engine::Image* _selfHeadImg = nullptr;
    engine::Button* _changeHeadImgBtn = nullptr;
    engine::InputField* _nameInputField = nullptr;
    engine::Button* _closeBtn = nullptr;
    engine::Text* _globalKillNumTxt = nullptr;
    engine::Text* _globalHeadShotTxt = nullptr;
    engine::Text* _inputFieldContentTip = nullptr;
    engine::GameObject* _inputFieldContentImgTip = nullptr;
    engine::Text* _lengthTipsTxt = nullptr;
    engine::GameObject* _selfInfoPlane = nullptr;
    engine::GameObject* _changeHeadPlane = nullptr;
    engine::GameObject* _changeWeaponPlane = nullptr;
    engine::Button* _googleSignInBtn = nullptr;
    engine::Button* _googleSignOutBtn = nullptr;
    engine::Button* _weaponListBtn = nullptr;
    engine::Button* _weaponBackBtn = nullptr;
    engine::RoutineId blink_;
    bool listening_ = false;
};
