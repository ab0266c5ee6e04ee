#pragma once

#include <string>

#include "frontend/screens/SignInGiftType.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The free reward popup (FreeRewardPlane): medical kits (1..4), tickets (1..2) or grenades (1..2)
// for a rewarded video. The offer is drawn once when the popup is created and stays for every
// showing in the scene. Confirm with a video ready shows it and, when it paid, adds the count to
// the profile and shows the reward notice (which replaces this popup); with no video ready it
// does nothing. Cancel closes the popup.
//
// Content: "Button_Sure", "Button_Cancel", "Text_RewardNum", the pictures "Image_Ticket",
// "Image_MedicalBag", "Image_Grenade"; medcalBagSprite and grenadeSprite (sprite paths the
// notice shows).
class FreeRewardPlane : public UIBaseWindow {
public:
    engine::GameObject* keysReward = nullptr;
    engine::GameObject* medcineReward = nullptr;
    engine::GameObject* grenadeReward = nullptr;
    engine::Text* rewardNum = nullptr;
    engine::Button* sureBtn = nullptr;
    engine::Button* cancelBtn = nullptr;
    std::string medcalBagSprite;
    std::string grenadeSprite;
    SignInGiftType rewardType = SignInGiftType::MedicalBag;
    int num = 0;

    // Fields: those of UIBaseWindow, medcalBagSprite, grenadeSprite.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    void OnClickSureBtn();
    void OnClickCancelBtn();
    // Adds the offer to the profile and shows it (what a paid-out video does).
    void GrantReward();

private:
    void HideSelf();
};
