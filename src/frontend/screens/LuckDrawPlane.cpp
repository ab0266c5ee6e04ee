/*
 * Runs the lucky draw window: it finds the wheel and the sound source, decides when the window may
 * close, and turns a drawn slot into stored money, stock or a weapon. Awake has to succeed first,
 * since the other methods use the wheel and the audio source without a check. A prize goes through
 * RecieveDayReward, which writes the profile inside one settings group, commits it and only then
 * shows the notice. The wheel is set idle at once when the commit fails or no notice is wanted,
 * and otherwise by the callback handed to the notice.
 */
#include "frontend/screens/LuckDrawPlane.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/sdk/Localization.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "frontend/screens/LuckDraw.h"
#include "frontend/screens/LuckDrawItem.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(LuckDrawPlane);

using screen_widgets::Require;

namespace {

constexpr const char* kNotSavedKey = "rewards.notSaved";

}  // namespace

void LuckDrawPlane::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    engine::AudioClipLibrary::Field(r, "_luckDrawClip", _luckDrawClip);
    engine::AudioClipLibrary::Field(r, "_luckDrawSuccessClip", _luckDrawSuccessClip);
}

void LuckDrawPlane::Awake() {
    instance.Set(this);
    engine::Transform& root = transform();
    _closeBtn = Require<engine::Button>(root, kCloseButtonName, "button");
    _commonLuckDrawPlane = Require<engine::GameObject>(root, kWheelName, "wheel");
    _currentLuckDraw = _commonLuckDrawPlane->GetComponent<LuckDraw>();
    if (!_currentLuckDraw)
        throw engine::ContentError("window '" + gameObject().name + "': '" + kWheelName +
                                   "' has no LuckDraw");
    _luckDrawAudioSources = gameObject().GetComponent<engine::AudioSource>();
    if (!_luckDrawAudioSources)
        throw engine::ContentError("window '" + gameObject().name + "' needs an AudioSource for its sounds");
    EventTriggerListener::OnClickAddListener(
        _closeBtn, [this] { OnClickCloseBtn(); }, true);
}

void LuckDrawPlane::OnDestroy() {
    instance.Clear(this);
}

void LuckDrawPlane::OnClickCloseBtn() {
    // Either condition alone keeps the window open: a cleared flag, or a wheel that still turns.
    // RecieveDayReward sets the flag back to true itself on the paths that show no notice.
    if (!_isCanChangeOrClosedLuckDrawPlane || _currentLuckDraw->IsSpinning()) return;
    UIMainController* controller = UIMainController::instance;
    // Pop acts on the controller's current window, so it is used only when that is this one;
    // otherwise the window hides itself and leaves the others alone.
    if (controller && controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        HideSelf();
}

void LuckDrawPlane::HideSelf() {
    OnWindwoDisable();
}

void LuckDrawPlane::PlayLuckDrawAudioSources(bool isSuccess) {
    // The switch is read at every play, so a changed sound setting counts from the next tick on.
    _luckDrawAudioSources->volume = ArchiveData::GetInstance().GetSoundIsOn() ? 1.f : 0.f;
    _luckDrawAudioSources->PlayOneShot(isSuccess ? _luckDrawSuccessClip : _luckDrawClip);
}

void LuckDrawPlane::RecieveDayReward(SignInGiftType giftType, int rewardNum, bool isShowRecievePlane) {
    ArchiveData& profile = ArchiveData::GetInstance();
    // The type and amount come from the caller but the weapon record comes from the wheel, so
    // _currentluckDrawItem must still be the drawn slot when this runs.
    LuckDrawItem* slot = _currentLuckDraw->_currentluckDrawItem;
    WeaponItem* record = slot ? slot->_rewardWeaponItem() : nullptr;
    // A gun prize with no catalogue record is paid as coins instead. After this, the Gun cases
    // below can use the record without a null check.
    if (giftType == SignInGiftType::Gun && !record) {
        giftType = SignInGiftType::Coin;
        rewardNum = LuckDraw::kGunSlotWithoutWeaponMoney;
    }

    // Opened before the first profile write, so that everything the switch changes belongs to the
    // one commit below.
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    switch (giftType) {
        case SignInGiftType::Coin:
            // Read before paying, as the balance afterwards includes the prize. UseMoney takes an
            // amount to spend, so a prize of 500 is passed as -500 and adds 500.
            _oldMoney = profile.GetPlayerMoney();
            // UseMoney announces the change with the balance before it (_oldMoney).
            profile.UseMoney(-rewardNum);
            break;
        case SignInGiftType::Grenade:
            profile.SetGrenadeNum(profile.GetGrenadeNum() + rewardNum);
            break;
        case SignInGiftType::MedicalBag:
            profile.SetHealthNum(profile.GetHealthNum() + rewardNum);
            break;
        case SignInGiftType::Gun:
            // A weapon already owned is left untouched; setting it again would throw its stars
            // back to 1.
            if (!record->owned) {
                record->owned = true;
                record->stars = 1;
                profile.SetFirstWeaponIndex(record->id);
                if (WeaponManager* weapons = WeaponManager::Instance) weapons->Save2File(true);
            }
            break;
        default:
            break;
    }
    // The notice may close after the wheel is gone, so the callback holds a Ref and does nothing
    // once it is empty.
    engine::Ref<LuckDraw> wheel(_currentLuckDraw);
    auto backToIdle = [wheel] {
        if (LuckDraw* w = wheel.Get()) w->SetNormalRotate();
    };
    // The commit comes before any notice, so the player is not shown a prize whose storing failed.
    // That path shows a toast and lets the window close again.
    if (!group.Commit()) {
        engine::Log::Error("lucky draw: the prize could not be stored; it is kept for the next write");
        GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(kNotSavedKey), 2);
        _isCanChangeOrClosedLuckDrawPlane = true;
        backToIdle();
        return;
    }
    if (!isShowRecievePlane) {
        _isCanChangeOrClosedLuckDrawPlane = true;
        backToIdle();
        return;
    }
    // Grenade and medical kit slots may name a record just for its picture, so a missing record is
    // normal here.
    const std::string picture = record ? record->shopGunSprite : "";
    switch (giftType) {
        case SignInGiftType::Gun:
            // A weapon is shown with a count of 1, whatever rewardNum holds.
            ReceiveRewardPlane::Show(giftType, 1, record->displayName, record->shopGunSprite, backToIdle);
            break;
        case SignInGiftType::Grenade:
        case SignInGiftType::MedicalBag:
            ReceiveRewardPlane::Show(giftType, rewardNum, "", picture, backToIdle);
            break;
        default:
            ReceiveRewardPlane::Show(giftType, rewardNum, "", "", backToIdle);
            break;
    }
}
