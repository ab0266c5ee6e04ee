/*
 * Runs the settings window, both in the menu and over a match. Awake decides which of the two it
 * is, finds the widgets and connects them to the handlers; OnEnable fills them from the profile
 * each time the window opens. Toggle handlers write to the profile first and then, for some
 * settings, tell the audio manager or the event bus. Opening in a match stops time and OnDisable
 * starts it again, so closing has to go through disabling the object.
 */
#include "controls_hud/Setting.h"

#include <string>

#include "controls_hud/UICtlCustomize.h"
#include "engine/app/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/LoadingScenesManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(Setting);

namespace {

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

}  // namespace

void Setting::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Reference("customPlane", customPlane);
}

void Setting::Awake() {
    // Decided once, when the window is created: a window controller that appears later does not
    // change it.
    inGame = !UIMainController::instance;
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());
    // The second parameter serves to deduce the widget type from the field being assigned; its
    // value, still null, is not used. A missing name throws, so the fields filled through find
    // need no null checks later.
    auto find = [this]<class T>(const char* name, T*) {
        T* widget = GameUtility::FindDeepChild<T>(&transform(), name);
        if (!widget)
            throw engine::ContentError("settings window '" + gameObject().name + "' has no '" + name + "'");
        return widget;
    };
    _btnClose = find("Button_Close", _btnClose);
    _btnReloadGame = find("Button_Reload", _btnReloadGame);
    _btnMainInterFace = find("Button_BackMainIn", _btnMainInterFace);
    _btnCustomSize = find("CustomBtn", _btnCustomSize);
    // Looked up directly rather than through find, because a template may lack this button.
    _btnLeave = GameUtility::FindDeepChild<engine::Button>(&transform(), "Button_Leave");
    _musicToggle = find("Toggle_Music", _musicToggle);
    _soundToggle = find("Toggle_Sound", _soundToggle);
    _bloodGreenToggle = find("Toggle_Blood1", _bloodGreenToggle);
    _bloodBlueToggle = find("Toggle_Blood2", _bloodBlueToggle);
    _bloodRedToggle = find("Toggle_Blood3", _bloodRedToggle);
    _autoShootToggle = find("Toggle_Aim", _autoShootToggle);
    _autoAimToggle = find("Toggle_Aim2", _autoAimToggle);
    // A reference from the template wins over the search by name. Neither has to succeed: the
    // places that use customPlane test it first.
    if (!customPlane) customPlane = GameUtility::FindDeepChild<UICtlCustomize>(&transform(), "CustomPlane");

    EventTriggerListener::OnClickAddListener(
        _btnClose, [this] { OnClickCloseBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _btnReloadGame, [this] { OnClickReloadBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _btnMainInterFace, [this] { OnClickMainInterFaceBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _btnCustomSize, [this] { OnClickCustomSizeBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _btnLeave, [this] { OnClickLeaveGame(); }, true);
    EventTriggerListener::OnToggleValueChangedListener(_musicToggle,
                                                       [this](bool on) { OnMusicToggleChanged(on); });
    EventTriggerListener::OnToggleValueChangedListener(_soundToggle,
                                                       [this](bool on) { OnSoundToggleChanged(on); });
    EventTriggerListener::OnToggleValueChangedListener(_autoShootToggle,
                                                       [this](bool on) { OnAutoShootToggleChanged(on); });
    EventTriggerListener::OnToggleValueChangedListener(_autoAimToggle,
                                                       [this](bool on) { OnAutoAimToggleChanged(on); });
    int index = 0;
    // The position in this list is the colour number kept in the profile: 0 green, 1 blue, 2 red.
    // OnEnable compares against the same numbers, so the order must not change on its own. Each
    // lambda copies index, so the increment below does not affect it.
    for (engine::Toggle* blood : {_bloodGreenToggle, _bloodBlueToggle, _bloodRedToggle}) {
        EventTriggerListener::OnToggleValueChangedListener(blood, [this, index](bool on) {
            // Going from green to blue also switches green off; reacting to that would store the
            // colour just left.
            if (on) OnToggleBloodColor(index);
        });
        ++index;
    }
    if (UICtlCustomize* editor = customPlane.Get()) editor->gameObject().SetActive(false);
}

void Setting::OnEnable() {
    if (inGame) engine::Time::SetTimeScale(0);
    _btnReloadGame->gameObject().SetActive(inGame);
    _btnMainInterFace->gameObject().SetActive(inGame);
    // Alone in its row in the menu, the leave button takes the middle.
    if (auto* leave = _btnLeave ? _btnLeave->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
        // The x from the template is read on the first opening alone. In the menu the line below
        // overwrites it with 0, and reading again on the next opening would take that 0 for the
        // original place.
        if (!leavePlaced_) leaveX_ = leave->anchoredPosition.x;
        leavePlaced_ = true;
        leave->anchoredPosition.x = inGame ? leaveX_ : 0.f;
    }
    ArchiveData& profile = ArchiveData::GetInstance();
    _musicToggle->SetIsOn(profile.GetMusicIsOn());
    _soundToggle->SetIsOn(profile.GetSoundIsOn());
    _autoShootToggle->SetIsOn(profile.GetAutoShootIsOn());
    _autoAimToggle->SetIsOn(profile.GetAutoAimIsOn());
    // One stored number sets the three toggles, so at most one of them is switched on here.
    const int blood = profile.GetBloodColor();
    _bloodGreenToggle->SetIsOn(blood == 0);
    _bloodBlueToggle->SetIsOn(blood == 1);
    _bloodRedToggle->SetIsOn(blood == 2);
}

void Setting::OnDisable() {
    // Closes the layout editor along with the window, so the window reopens without it.
    if (UICtlCustomize* editor = customPlane.Get()) editor->gameObject().SetActive(false);
    // Time goes back to the fixed scale 1, not to a value remembered from before the window
    // opened.
    if (inGame) engine::Time::SetTimeScale(1);
}

void Setting::Update() {
    // In the menu the window controller hands the back key to the top window.
    if (!inGame) return;
    engine::TouchKit* kit = engine::TouchKit::Current();
    if (kit && kit->GetButtonDown(kBackKeyButton)) OnBackKey();
}

void Setting::OnBackKey() {
    // With the editor open, one press cancels the editor and the next closes the window.
    if (UICtlCustomize* editor = customPlane.Get(); editor && editor->IsShown())
        editor->Cancel();
    else
        OnClickCloseBtn();
}

// The profile is written before the event, so a listener that reads it finds the new choice; the
// event itself carries no value. Without an audio manager the choice is still stored.
void Setting::OnMusicToggleChanged(bool isOn) {
    ArchiveData::GetInstance().SetMusicIsOn(isOn);
    if (AudioManager* audio = AudioManager::instance) audio->SetIsMusicVolumeOn(isOn);
    Bus().TriggerEvent(EventStringEnum::OnMusicChanged);
}

void Setting::OnSoundToggleChanged(bool isOn) {
    ArchiveData::GetInstance().SetSoundIsOn(isOn);
    if (AudioManager* audio = AudioManager::instance) audio->SetIsSoundVolumeOn(isOn);
    Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
}

// Stored without a bus event, as is the blood colour: a reader has to ask the profile for it.
void Setting::OnAutoShootToggleChanged(bool isOn) {
    ArchiveData::GetInstance().SetAutoShootIsOn(isOn);
}

void Setting::OnAutoAimToggleChanged(bool isOn) {
    ArchiveData::GetInstance().SetAutoAimIsOn(isOn);
    Bus().TriggerEvent(EventStringEnum::OnAimChanged);
}

void Setting::OnToggleBloodColor(int id) {
    ArchiveData::GetInstance().SetBloodColor(id);
}

void Setting::OnClickCustomSizeBtn() {
    if (UICtlCustomize* editor = customPlane.Get()) editor->Show();
}

void Setting::OnClickReloadBtn() {
    LoadingScenesManager::GetInstance().ReloadNowScene();
}

void Setting::OnClickMainInterFaceBtn() {
    // Set before the load is requested, so the flag is in place by the time the start scene comes
    // up.
    if (LoadingOnces* once = LoadingOnces::Instance) once->isShowAdsFromSettlement = true;
    LoadingScenesManager::GetInstance().LoadStartScene();
}

void Setting::OnClickLeaveGame() {
    StartRoutine(LeaveAfter(kLeaveDelay));
}

// Takes the delay by value, so the routine keeps its own copy across the wait.
engine::Routine Setting::LeaveAfter(float seconds) {
    // Real seconds: the match stands still under the panel.
    co_await engine::WaitRealSeconds(seconds);
    engine::Log::Info("settings: leave the game");
    if (engine::Application* app = engine::Application::Current()) app->Quit();
}

// In a match, or with no controller left, hiding the object is enough, and OnDisable then restarts
// time in a match. In the menu the controller keeps the order of windows: Pop is used when this
// type is the current one, since otherwise it would close some other window.
void Setting::OnClickCloseBtn() {
    UIMainController* controller = UIMainController::instance;
    if (inGame || !controller) {
        gameObject().SetActive(false);
        return;
    }
    if (controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        OnWindwoDisable();
}
