#pragma once

#include <string>

#include "engine/core/Component.h"
#include "frontend/screens/SignInGiftType.h"

namespace engine {
class GameObject;
}  // namespace engine

class LuckDrawPlane;
class WeaponItem;

// One prize slot of the lucky-draw ring, configured in the window template. Its highlight frame
// is the child "Image_SelectedFrame" (broken content without it).
//
// As the result it blinks its frame every 0.2 s, _blingBlingTimes ticks in all (the win sound at
// the first), then shows the frame and has the window pay its prize. The blinking stops if the
// slot is hidden.
class LuckDrawItem : public engine::Component {
public:
    static constexpr const char* kSelectedFrameName = "Image_SelectedFrame";
    static constexpr float kBlinkSeconds = 0.2f;

    int itemIndex = 0;
    int drawWeight = 5;
    SignInGiftType giftType = SignInGiftType::Coin;
    int rewardNum = 0;
    // The weapon of a Gun slot, or the record whose picture a grenade or medical kit slot shows,
    // by the catalogue's display name ("" for none).
    std::string rewardWeapon;
    engine::GameObject* _normalBGImg = nullptr;
    engine::GameObject* _selectedImg = nullptr;
    bool _isLuckDrawReslutChoose = false;
    int _blingBlingTimes = 6;

    // Fields: itemIndex, drawWeight (0 or more), giftType (SignInGiftType name: Coin, Grenade,
    // MedicalBag or Gun), rewardNum, rewardWeapon, _normalBGImg (object path).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    // The catalogue record named by rewardWeapon; null when there is none or no catalogue.
    WeaponItem* _rewardWeaponItem() const;
    // A Gun slot whose weapon the player owns already drops out of the draw.
    bool IsOutOfDraw() const;

    void ShowFrame(bool shown);
    // Highlighted as the result: blinks, then the prize is paid through `plane` (when present).
    void ShowResult(LuckDrawPlane* plane);

private:
    engine::Routine Blink(LuckDrawPlane* plane);
};
