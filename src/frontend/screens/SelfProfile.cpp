/*
 * Runs the player's profile window: head picture, kill and headshot totals, an editable name,
 * platform sign-in, and panels for heads and weapons. Awake binds widgets and buttons, and
 * OnPlaneEnable resets the window for a new opening. While enabled, it listens for profile changes
 * and redraws from ArchiveData, and Update polls input focus and sign-in state. Typing only
 * updates the hints; the name is submitted by CommitName when the window exits or is disabled.
 */
#include "frontend/screens/SelfProfile.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "frontend/screens/ChangeHeadPlane.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(SelfProfile);

namespace {

// Tints of the length label, for a name whose length is accepted and one whose length is not.
const engine::Color kValidColor{1, 1, 1, 1};
const engine::Color kInvalidColor{0.93f, 0.26f, 0.22f, 1};

// Fails at once with the names of the window and the child, so the methods that run after Awake
// need no null tests on these widgets.
template <class T>
T* Need(engine::Transform* root, const char* name) {
    T* found = GameUtility::FindDeepChild<T>(root, name);
    if (!found)
        throw engine::ContentError("profile window '" + root->gameObject().name + "' has no '" + name + "'");
    return found;
}

// The panels and the tip image are switched on and off as whole objects, so they are found by
// transform instead of by a widget type.
engine::GameObject* NeedObject(engine::Transform* root, const char* name) {
    engine::Transform* found = GameUtility::FindDeepChildTransform(root, name);
    if (!found)
        throw engine::ContentError("profile window '" + root->gameObject().name + "' has no '" + name + "'");
    return &found->gameObject();
}

EventManager& Events() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

// Zero and negative totals show the kNoTotal text; 1 is the first value printed as a number.
std::string Total(int value) {
    return value >= 1 ? std::to_string(value) : SelfProfile::kNoTotal;
}

}  // namespace

void SelfProfile::Awake() {
    instance.Set(this);
    engine::Transform* root = &transform();
    _selfHeadImg = Need<engine::Image>(root, "Image_SelfHead");
    _changeHeadImgBtn = Need<engine::Button>(root, "Button_ChangeSelfHead");
    _nameInputField = Need<engine::InputField>(root, "InputField_SelfNameInputField");
    _closeBtn = Need<engine::Button>(root, "Button_Close");
    _globalKillNumTxt = Need<engine::Text>(root, "Text_GlobalKillNum");
    _globalHeadShotTxt = Need<engine::Text>(root, "Text_GlobalHeadShotNum");
    _inputFieldContentTip = Need<engine::Text>(root, "Text_InputTips");
    _inputFieldContentImgTip = NeedObject(root, "Image_Tips");
    _lengthTipsTxt = Need<engine::Text>(root, "Text_LengthTips");
    _selfInfoPlane = NeedObject(root, "SelfInfoPlane");
    _changeHeadPlane = NeedObject(root, "ChangeHeadPlane");
    _changeWeaponPlane = NeedObject(root, "ChangeWeaponPlane");
    _googleSignInBtn = Need<engine::Button>(root, "btn_signin");
    _googleSignOutBtn = Need<engine::Button>(root, "btn_signout");
    _weaponListBtn = Need<engine::Button>(root, "Button_Weapons");
    // Searched from the weapon panel, not from the window's root, so a Button_Back elsewhere in
    // the window cannot be picked.
    _weaponBackBtn = Need<engine::Button>(&_changeWeaponPlane->transform(), "Button_Back");
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());

    EventTriggerListener::OnClickAddListener(
        _changeHeadImgBtn, [this] { OnClickChangeHeadBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _closeBtn, [this] { OnClickCloseBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _googleSignInBtn, [this] { OnClickSignInBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _googleSignOutBtn, [this] { OnClickSignOutBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _weaponListBtn,
        [this] {
            _selfInfoPlane->SetActive(false);
            _changeWeaponPlane->SetActive(true);
        },
        true);
    EventTriggerListener::OnClickAddListener(
        _weaponBackBtn, [this] { ShowInfoPlane(); }, true);
    _nameInputField->onValueChanged.AddListener([this](const std::string& name) { OnNameChanged(name); });
    if (ChangeHeadPlane* heads = _changeHeadPlane->GetComponent<ChangeHeadPlane>())
        heads->onBack = [this] { ShowInfoPlane(); };
}

void SelfProfile::OnEnable() {
    // The flag pairs each registration with one removal, so a profile change calls this window
    // once.
    if (!listening_) {
        Events().AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &SelfProfile::OnSelfInfoChanged);
        listening_ = true;
    }
    // Changes made while the window was disabled did not reach it, so the widgets are read afresh.
    RefreshInfo();
}

void SelfProfile::OnDisable() {
    if (listening_) {
        Events().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this,
                                     &SelfProfile::OnSelfInfoChanged);
        listening_ = false;
    }
}

void SelfProfile::OnDestroy() {
    instance.Clear(this);
}

void SelfProfile::OnSelfInfoChanged() {
    RefreshInfo();
}

// Leaves the name field alone on purpose of its callers: a profile change that arrives while the
// player is typing must not overwrite the text.
void SelfProfile::RefreshInfo() {
    ArchiveData& profile = ArchiveData::GetInstance();
    _selfHeadImg->sprite =
        ResourceManager::GetInstance().GetHeadSprite(profile.GetSelfHeadSpriteIndex()).path;
    _globalKillNumTxt->text = Total(profile.GetKillNum());
    _globalHeadShotTxt->text = Total(profile.GetHeadshotNum());
}

void SelfProfile::OnPlaneEnable() {
    RefreshInfo();
    // Lets the tip blink again on each opening, until the field is next focused.
    isForced = false;
    const std::string name = ArchiveData::GetInstance().GetSelfName();
    // Set without notifying, because OnNameChanged would clear the hint and fill in the length
    // label before the player has typed anything.
    _nameInputField->SetTextWithoutNotify(name);
    _inputFieldContentTip->text = _nameInputField->text();
    _lengthTipsTxt->text.clear();
    // If the last opening ended without the field being focused, its blink may still be running;
    // two routines would toggle the same image against each other.
    StopRoutine(blink_);
    blink_ = StartRoutine(BlinkTips());
    _selfInfoPlane->SetActive(true);
    _changeHeadPlane->SetActive(false);
    _changeWeaponPlane->SetActive(false);
}

// Never ends by itself: it has to be stopped through blink_. The image shows first, hides after
// kBlinkSeconds and shows again after twice that. Real time keeps it blinking while game time
// stands still.
engine::Routine SelfProfile::BlinkTips() {
    bool on = true;
    while (true) {
        _inputFieldContentImgTip->SetActive(on);
        on = !on;
        co_await engine::WaitRealSeconds(kBlinkSeconds);
    }
}

void SelfProfile::Update() {
    if (!isForced && _nameInputField->isFocused()) {
        // Latched so that this runs once per opening. The image is hidden explicitly because the
        // routine may be stopped while it is showing.
        isForced = true;
        StopRoutine(blink_);
        _inputFieldContentImgTip->SetActive(false);
    }
    GamesServicesManager* games = GamesServicesManager::Instance;
    // Polled each frame, so the buttons follow a sign-in or sign-out wherever it was started.
    // Without a manager the player counts as signed out. SetActive is called only when a button is
    // in the wrong state.
    const bool signedIn = games && games->Authenticated();
    if (_googleSignInBtn->gameObject().activeSelf() == signedIn)
        _googleSignInBtn->gameObject().SetActive(!signedIn);
    if (_googleSignOutBtn->gameObject().activeSelf() != signedIn)
        _googleSignOutBtn->gameObject().SetActive(signedIn);
}

// Length is counted in UTF-16 units, not bytes: an emoji such as U+1F600 takes four bytes in UTF-8
// but counts as 2. Both bounds are inclusive, and a characterLimit of 0 means no upper bound.
bool SelfProfile::IsValidName(const std::string& name) const {
    const size_t length = engine::utf8::Utf16Length(name);
    const int limit = _nameInputField->characterLimit();
    return length >= static_cast<size_t>(kMinNameLength) &&
           (limit == 0 || length <= static_cast<size_t>(limit));
}

void SelfProfile::OnNameChanged(const std::string& name) {
    _inputFieldContentTip->text.clear();
    // With five letters typed and a limit of 12 this reads "5/12".
    _lengthTipsTxt->text = std::to_string(engine::utf8::Utf16Length(name)) + "/" +
                           std::to_string(_nameInputField->characterLimit());
    _lengthTipsTxt->color = IsValidName(name) ? kValidColor : kInvalidColor;
}

void SelfProfile::CommitName() {
    const std::string name = _nameInputField->text();
    // A name of unacceptable length is dropped silently and the stored one stays. An unchanged
    // name stops at the next test, so closing without an edit sends no update.
    if (!IsValidName(name)) return;
    if (name == ArchiveData::GetInstance().GetSelfName()) return;
    if (GamesServicesManager* games = GamesServicesManager::Instance) games->UpdateDisplayName(name, false);
}

void SelfProfile::OnWindowExit() {
    UIBaseWindow::OnWindowExit();
    CommitName();
}

void SelfProfile::OnWindwoDisable() {
    // Commits while the field still holds the typed text, ahead of the base class's own closing
    // steps.
    CommitName();
    UIBaseWindow::OnWindwoDisable();
}

void SelfProfile::OnClickChangeHeadBtn() {
    _selfInfoPlane->SetActive(false);
    _changeHeadPlane->SetActive(true);
    // Show comes after activation, so the panel's component is awake when it runs.
    if (ChangeHeadPlane* heads = _changeHeadPlane->GetComponent<ChangeHeadPlane>()) heads->Show();
}

// The way back from both the head and the weapon panel, so it hides both without asking which was
// open.
void SelfProfile::ShowInfoPlane() {
    _selfInfoPlane->SetActive(true);
    _changeHeadPlane->SetActive(false);
    _changeWeaponPlane->SetActive(false);
}

void SelfProfile::OnClickCloseBtn() {
    if (UIMainController* controller = UIMainController::instance)
        controller->Pop();
    else
        OnWindwoDisable();
}

void SelfProfile::OnClickSignInBtn() {
    if (GamesServicesManager* games = GamesServicesManager::Instance)
        games->Authenticate(
            [] {
                // Looks the manager up again instead of capturing it, since the callback may run
                // after the manager is gone.
                if (GamesServicesManager* g = GamesServicesManager::Instance) g->LoadFromCloud();
            },
            false);
}

void SelfProfile::OnClickSignOutBtn() {
    // The buttons are not touched here; Update swaps them once Authenticated() changes.
    if (GamesServicesManager* games = GamesServicesManager::Instance) games->SignOut();
}
