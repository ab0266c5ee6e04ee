/*
 * Draws one random reward when the popup awakes, offers it for a rewarded video and pays it into
 * the player's profile. Awake fixes rewardType and num, and GrantReward later reads the same two
 * fields, so what was displayed is what is paid. Control runs from the sure button through the ad
 * service's callback to GrantReward, then to the reward notice, whose callback closes this popup
 * if it is still active. Closing goes through the window controller when there is one.
 */
#include "frontend/screens/FreeRewardPlane.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(FreeRewardPlane);

using screen_widgets::Require;
using screen_widgets::SetShown;

void FreeRewardPlane::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Field("medcalBagSprite", medcalBagSprite);
    r.Field("grenadeSprite", grenadeSprite);
}

// Looks up the content, draws the offer, then wires the buttons. The draw belongs here because
// Awake is not repeated on later showings; moving it to an enable step would change the offer each
// time the popup opens.
void FreeRewardPlane::Awake() {
    engine::Transform& root = transform();
    keysReward = Require<engine::GameObject>(root, "Image_Ticket", "picture");
    medcineReward = Require<engine::GameObject>(root, "Image_MedicalBag", "picture");
    grenadeReward = Require<engine::GameObject>(root, "Image_Grenade", "picture");
    rewardNum = Require<engine::Text>(root, "Text_RewardNum", "text");
    sureBtn = Require<engine::Button>(root, "Button_Sure", "button");
    cancelBtn = Require<engine::Button>(root, "Button_Cancel", "button");

    // The upper bound of Range is exclusive: Range(1, 4) yields 1, 2 or 3, so each type has its
    // own result and 3 falls to default. Likewise Range(1, 5) gives 1 to 4 kits.
    switch (engine::Random::Range(1, 4)) {
        case 1:
            rewardType = SignInGiftType::MedicalBag;
            num = engine::Random::Range(1, 5);
            break;
        case 2:
            rewardType = SignInGiftType::Ticket;
            num = engine::Random::Range(1, 3);
            break;
        default:
            rewardType = SignInGiftType::Grenade;
            num = engine::Random::Range(1, 3);
            break;
    }
    // The three tests compare the same rewardType, so one picture is shown and the other two are
    // hidden, whatever state the content was saved in.
    SetShown(keysReward, rewardType == SignInGiftType::Ticket);
    SetShown(medcineReward, rewardType == SignInGiftType::MedicalBag);
    SetShown(grenadeReward, rewardType == SignInGiftType::Grenade);
    rewardNum->text = "x" + std::to_string(num);

    EventTriggerListener::OnClickAddListener(
        sureBtn, [this] { OnClickSureBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        cancelBtn, [this] { OnClickCancelBtn(); }, true);
}

void FreeRewardPlane::OnClickSureBtn() {
    AdServiceManager* ads = AdServiceManager::instance;
    if (!ads || !ads->_rewardedVideoLoaded) return;
    // The video answers later, when the popup may already be destroyed. The Ref then yields null
    // and the callback does nothing, where a captured plain pointer would dangle.
    engine::Ref<FreeRewardPlane> self(this);
    ads->ShowRewardVedio([self](bool rewarded) {
        if (FreeRewardPlane* plane = self.Get(); plane && rewarded) plane->GrantReward();
    });
}

// The count is added to the profile before the notice opens, so the reward does not depend on how
// or when the notice is closed. With 3 grenades owned and num 2, the profile is set to 5.
void FreeRewardPlane::GrantReward() {
    ArchiveData& profile = ArchiveData::GetInstance();
    std::string picture;
    switch (rewardType) {
        case SignInGiftType::Grenade:
            profile.SetGrenadeNum(profile.GetGrenadeNum() + num);
            picture = grenadeSprite;
            break;
        case SignInGiftType::Ticket:
            profile.SetPlayerTickets(profile.GetPlayerTickets() + num);
            break;
        default:
            profile.SetHealthNum(profile.GetHealthNum() + num);
            picture = medcalBagSprite;
            break;
    }
    engine::Ref<FreeRewardPlane> self(this);
    // The notice replaces this popup; once it is closed nothing of the offer is left open.
    ReceiveRewardPlane::Show(rewardType, num, "", picture, [self] {
        // Runs when the notice closes. The active check keeps a popup that is already hidden from
        // being closed a second time.
        FreeRewardPlane* plane = self.Get();
        if (plane && plane->gameObject().activeInHierarchy()) plane->OnClickCancelBtn();
    });
}

// With a controller, hiding is handed over as the callback of its pop; without one the popup hides
// itself directly, so it can be closed either way.
void FreeRewardPlane::OnClickCancelBtn() {
    if (UIMainController* controller = UIMainController::instance)
        controller->HttpPop([this] { HideSelf(); });
    else
        HideSelf();
}

void FreeRewardPlane::HideSelf() {
    OnWindwoDisable();
}
