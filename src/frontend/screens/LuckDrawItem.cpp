/*
 * One slot of the prize wheel: it reads its prize from content, shows or hides its highlight frame
 * and tells the draw whether its gun is already owned. When the wheel lands here, ShowResult
 * starts the Blink routine, which ends by handing the prize to the window.
 */
#include "frontend/screens/LuckDrawItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "frontend/screens/LuckDrawPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(LuckDrawItem);

void LuckDrawItem::Configure(engine::ConfigReader& r) {
    r.Field("itemIndex", itemIndex, 0, 63);
    r.Field("drawWeight", drawWeight, 0, 1000000);
    std::string kind = "Coin";
    if (r.Field("giftType", kind)) {
        const auto type = SignInGiftTypeFromName(kind);
        // giftType is replaced only by one of the four kinds a slot can pay; an unknown name and a
        // known but unsuitable one are refused alike.
        if (!type || (*type != SignInGiftType::Coin && *type != SignInGiftType::Grenade &&
                      *type != SignInGiftType::MedicalBag && *type != SignInGiftType::Gun))
            r.Fail("giftType", "a prize slot pays Coin, Grenade, MedicalBag or Gun, not '" + kind + "'");
        else
            giftType = *type;
    }
    r.Field("rewardNum", rewardNum, 0, 100000000);
    r.Field("rewardWeapon", rewardWeapon);
    r.Reference("_normalBGImg", _normalBGImg);
}

void LuckDrawItem::Awake() {
    _selectedImg =
        screen_widgets::Require<engine::GameObject>(transform(), kSelectedFrameName, "highlight frame");
}

// Looked up on each call, so a weapon that has become owned since the last spin counts at once.
WeaponItem* LuckDrawItem::_rewardWeaponItem() const {
    if (rewardWeapon.empty()) return nullptr;
    WeaponManager* weapons = WeaponManager::Instance;
    return weapons ? weapons->FindByName(rewardWeapon) : nullptr;
}

bool LuckDrawItem::IsOutOfDraw() const {
    if (giftType != SignInGiftType::Gun) return false;
    const WeaponItem* weapon = _rewardWeaponItem();
    // A gun slot whose weapon cannot be found stays in the draw.
    return weapon && weapon->owned;
}

void LuckDrawItem::ShowFrame(bool shown) {
    screen_widgets::SetShown(_selectedImg, shown);
}

void LuckDrawItem::ShowResult(LuckDrawPlane* plane) {
    _isLuckDrawReslutChoose = true;
    ShowFrame(true);
    StartRoutine(Blink(plane));
}

engine::Routine LuckDrawItem::Blink(LuckDrawPlane* plane) {
    // The window may be gone after a wait, so the Ref is asked again before each use.
    engine::Ref<LuckDrawPlane> window(plane);
    for (int tick = 0; tick < _blingBlingTimes; ++tick) {
        co_await engine::WaitSeconds(kBlinkSeconds);
        if (tick == 0)
            if (LuckDrawPlane* p = window.Get()) p->PlayLuckDrawAudioSources(true);
        ShowFrame(!_selectedImg->activeSelf());
    }
    // The loop flips the frame once per tick, so an odd count, such as 5, would leave it hidden.
    ShowFrame(true);
    _isLuckDrawReslutChoose = false;
    if (LuckDrawPlane* p = window.Get()) p->RecieveDayReward(giftType, rewardNum, true);
}
