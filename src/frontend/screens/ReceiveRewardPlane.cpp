/*
 * Opens the reward popup, fills it for one kind of gift and holds it open until its entrance
 * animation has ended. Show opens the window first and then passes the reward to the component
 * registered in Instance. ShowRecievedPlane locks the close button, starts the animation and
 * chooses picture and text; the last tween unlocks the button. A click after that closes the
 * window and runs the stored callback.
 */
#include "frontend/screens/ReceiveRewardPlane.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/screens/LuckDrawPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "frontend/windows/UIWindowManager.h"
#include "frontend/windows/UIWindowPanel.h"

REGISTER_COMPONENT(ReceiveRewardPlane);

using screen_widgets::Require;
using screen_widgets::SetShown;

namespace {

constexpr float kGetCoinVolume = 0.7f;
constexpr float kGrownScale = 1.5f;

}  // namespace

// Each lookup throws when its child is missing, so the other methods use these pointers without
// testing them.
void ReceiveRewardPlane::Awake() {
    Instance.Set(this);
    engine::Transform& root = transform();
    _doAnimationTrans = Require<engine::Transform>(root, kPanelName, "animated panel");
    _recieveNumTxt = Require<engine::Text>(root, kNumTextName, "text");
    _closeBtn = Require<engine::Button>(root, kCloseButtonName, "button");
    _recieveCoinImg = Require<engine::GameObject>(root, "Image_Coin", "picture");
    _recieveGunImg = Require<engine::GameObject>(root, "Image_Gun", "picture");
    _recieveCharacterImg = Require<engine::GameObject>(root, "Image_Character", "picture");
    _recieveMovieImg = Require<engine::GameObject>(root, "Image_Movie", "picture");
    _recieveTicketImg = Require<engine::GameObject>(root, "Image_Ticket", "picture");
    EventTriggerListener::OnClickAddListener(
        _closeBtn, [this] { OnClickCloseBtn(); }, true);
}

void ReceiveRewardPlane::OnDestroy() {
    Instance.Clear(this);
}

void ReceiveRewardPlane::ShowRecievedPlane(SignInGiftType giftType, int num, const std::string& name,
                                           const std::string& gunSprite, std::function<void()> callback) {
    if (LuckDrawPlane* draw = LuckDrawPlane::instance; draw && draw->gameObject().activeInHierarchy())
        draw->IsCanChangedOrClosedLuckDrawPlane(true);
    callBack = std::move(callback);
    // The lock lasts for both tweens, 0.5 + 0.1 = 0.6 s. A click in that time is dropped, not
    // remembered.
    _isCanClosedRecievePlane = false;

    // Hidden up front because SetPicture can only show a picture: without this, the gun of an
    // earlier notice would stay visible behind a coin or ticket reward.
    SetShown(_recieveGunImg, false);
    // A notice may replace one that is still animating. Its tweens must go first, or two
    // animations would drive the same scale and the older one could unlock the close button too
    // early.
    engine::KillTweens(*_doAnimationTrans);
    _doAnimationTrans->SetLocalScale({0, 0, 0});
    if (AudioManager* audio = AudioManager::instance)
        audio->PlayEffect(SoundType::Sound_GetCoin, kGetCoinVolume);
    // The completion callbacks hold a Ref and test it, since the notice may be destroyed while a
    // tween is running.
    engine::Ref<ReceiveRewardPlane> self(this);
    engine::DOScale(*_doAnimationTrans, kGrownScale, kGrowSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            ReceiveRewardPlane* plane = self.Get();
            if (!plane) return;
            // Started from the first tween's completion, so shrinking back to 1 begins only once
            // the panel has reached 1.5.
            engine::DOScale(*plane->_doAnimationTrans, 1.f, kSettleSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self] {
                    if (ReceiveRewardPlane* p = self.Get()) p->_isCanClosedRecievePlane = true;
                });
        });

    const std::string count = "X" + std::to_string(num);
    SetShown(_recieveCoinImg, giftType == SignInGiftType::Coin);
    // Stays hidden unless the Character case below finds a sprite to show.
    SetShown(_recieveCharacterImg, false);
    SetShown(_recieveMovieImg, giftType == SignInGiftType::Movie);
    SetShown(_recieveTicketImg, giftType == SignInGiftType::Ticket);
    switch (giftType) {
        case SignInGiftType::Coin:
        case SignInGiftType::Ticket:
            _recieveNumTxt->text = count;
            break;
        // Grenades and medical bags borrow the gun picture but show a count, so num 3 reads "X3";
        // a gun shows its name instead and ignores num.
        case SignInGiftType::Grenade:
        case SignInGiftType::MedicalBag:
            SetPicture(_recieveGunImg, gunSprite);
            _recieveNumTxt->text = count;
            break;
        case SignInGiftType::Gun:
            SetPicture(_recieveGunImg, gunSprite);
            _recieveNumTxt->text = name;
            break;
        case SignInGiftType::Character:
            SetPicture(_recieveCharacterImg, gunSprite);
            _recieveNumTxt->text = name;
            break;
        // A movie reward always reads "X1", whatever num was passed.
        case SignInGiftType::Movie:
            _recieveNumTxt->text = "X1";
            break;
    }
}

void ReceiveRewardPlane::SetPicture(engine::GameObject* picture, const std::string& sprite) {
    // Without a picture of its own the kind's frame stays hidden: an empty image would be a box.
    if (sprite.empty()) return;
    if (auto* image = picture->GetComponent<engine::Image>()) {
        // The new sprite name is set before LoadTemplateSprites runs on the object, and the object
        // is shown last.
        image->sprite = sprite;
        ResourceManager::GetInstance().LoadTemplateSprites(*picture);
    }
    SetShown(picture, true);
}

ReceiveRewardPlane* ReceiveRewardPlane::Show(SignInGiftType giftType, int num, const std::string& name,
                                             const std::string& gunSprite, std::function<void()> callback) {
    if (UIMainController* controller = UIMainController::instance) {
        controller->HttpPush(UIType::RecieveRewardPlane);
    } else if (UIBaseWindow* window = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane)) {
        if (window->uiWindowPanel) window->uiWindowPanel->gameObject().SetActive(true);
        window->gameObject().SetActive(true);
        window->OnWindowEnable();
    }
    // Awake fills Instance, so it is read only after the window has been opened.
    ReceiveRewardPlane* notice = Instance;
    if (!notice) {
        engine::Log::Error("the reward notice's template has no ReceiveRewardPlane: nothing shown");
        // On this path the callback is neither stored nor run; a caller that continues from it can
        // tell by the null result.
        return nullptr;
    }
    notice->ShowRecievedPlane(giftType, num, name, gunSprite, std::move(callback));
    return notice;
}

void ReceiveRewardPlane::OnClickCloseBtn() {
    if (!_isCanClosedRecievePlane) return;
    if (UIMainController* controller = UIMainController::instance)
        controller->HttpPop([this] { HideSelf(); });
    else
        HideSelf();
    // Taken first: the callback may show the next notice, which brings its own.
    std::function<void()> after = std::move(callBack);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This comes
    // before the call, because clearing afterwards would wipe the callback of a notice opened by
    // after().
    callBack = nullptr;
    if (after) after();
}

void ReceiveRewardPlane::HideSelf() {
    OnWindwoDisable();
}
