#pragma once

#include <functional>
#include <string>

#include "engine/core/InstanceSlot.h"
#include "frontend/screens/SignInGiftType.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// The reward notice (popup RecieveRewardPlane): shows what the player just received, whatever
// paid it. It only shows: the caller grants the reward itself.
//
// ShowRecievedPlane pops the panel in (scale 0 -> 1.5 in 0.5 s -> 1 in 0.1 s, linear, with
// Sound_GetCoin at 0.7); its close button is ignored until that ends, then closes the popup and
// runs the callback given with the notice (a newer notice replaces it, none clears it). Showing a
// notice frees an open lucky draw window to close again.
//
// Content: the children "Frame" (the animated panel), "Text_RecieveNum", "Button_Close" and the
// pictures "Image_Coin", "Image_Gun", "Image_Character", "Image_Movie", "Image_Ticket". A missing
// child is broken content (engine::ContentError).
class ReceiveRewardPlane : public UIBaseWindow {
public:
    static constexpr const char* kPanelName = "Frame";
    static constexpr const char* kNumTextName = "Text_RecieveNum";
    static constexpr const char* kCloseButtonName = "Button_Close";
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kSettleSeconds = 0.1f;

    // Set when the notice is created, cleared when it is destroyed.
    static inline engine::InstanceSlot<ReceiveRewardPlane> Instance;

    engine::Transform* _doAnimationTrans = nullptr;
    engine::Text* _recieveNumTxt = nullptr;
    engine::GameObject* _recieveCoinImg = nullptr;
    engine::GameObject* _recieveGunImg = nullptr;
    engine::GameObject* _recieveCharacterImg = nullptr;
    engine::GameObject* _recieveMovieImg = nullptr;
    engine::GameObject* _recieveTicketImg = nullptr;
    std::function<void()> callBack;
    bool _isCanClosedRecievePlane = true;

    void Awake() override;
    void OnDestroy() override;

    // `name`: the weapon's or character's display name; `gunSprite`: its picture (a sprite path,
    // empty for none); `callback` may be empty.
    void ShowRecievedPlane(SignInGiftType giftType, int num, const std::string& name,
                           const std::string& gunSprite, std::function<void()> callback);

    // What every reward source does: opens the notice with HttpPush (which closes the popup that
    // produced the reward) and shows it. Without a window controller (a test scene) the notice is
    // shown on its own.
    static ReceiveRewardPlane* Show(SignInGiftType giftType, int num, const std::string& name = "",
                                    const std::string& gunSprite = "",
                                    std::function<void()> callback = nullptr);

    void OnClickCloseBtn();

private:
    void SetPicture(engine::GameObject* picture, const std::string& sprite);
    void HideSelf();

    engine::Button* _closeBtn = nullptr;
};
