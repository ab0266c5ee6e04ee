/*
 * Fills one entry of the weapon shop's grid from a WeaponItem and reports presses on it by shop
 * position. Awake looks up the child widgets and throws on a missing one, so Init, which uses them
 * unchecked, has to come after it. Init may run again for the same entry: it rewrites everything
 * shown but attaches the click listener once.
 */
#include "frontend/screens/ShopWeaponScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "profile/WeaponItem.h"

REGISTER_COMPONENT(ShopWeaponScript);

namespace {

template <class T>
T* Child(engine::Transform& root, const char* name) {
    T* found = GameUtility::FindDeepChild<T>(&root, name);
    if (!found)
        throw engine::ContentError("shop grid entry '" + root.gameObject().name + "' has no '" + name + "'");
    return found;
}

}  // namespace

void ShopWeaponScript::Awake() {
    engine::Transform& root = transform();
    _effect = Child<engine::GameObject>(root, "Effect");
    _upgradeMax = Child<engine::GameObject>(root, "UpgradeMax");
    _weaponName = Child<engine::Text>(root, "Text_Name");
    _weaponImg = Child<engine::Image>(root, "Image_Weapon");
    _updateTip = Child<engine::GameObject>(root, "UpdateTip");
    _lockTip = Child<engine::GameObject>(root, "LockTip");
    _weaponBtn = gameObject().GetComponent<engine::Button>();
    if (!_weaponBtn) throw engine::ContentError("shop grid entry '" + gameObject().name + "' needs a Button");
}

void ShopWeaponScript::Init(const WeaponItem& item, int position, bool selected, int money,
                            const std::function<void(int)>& onPress) {
    currentId = position;
    gameObject().name = item.displayName;
    _effect->SetActive(selected);
    _weaponName->text = item.displayName;
    _weaponImg->sprite = item.shopGunSprite;
    _upgradeMax->SetActive(item.IsMaxUpgrade());
    // Needs an owned, upgradable weapon; a balance exactly equal to the cost is enough. The lock
    // marker below needs an unowned one, so the two never show together.
    _updateTip->SetActive(item.shopType != 2 && !item.IsStockEntry() && !item.IsMaxUpgrade() && item.owned &&
                          money >= item.RealUpdateCost());
    _lockTip->SetActive(!item.owned && !item.IsStockEntry());
    // The listener reads currentId at the moment of the press, so an entry first filled at
    // position 2 and later at 5 reports 5 through the first onPress.
    if (!_onlyOnce) {
        _onlyOnce = true;
        EventTriggerListener::OnClickAddListener(
            _weaponBtn, [this, onPress] { onPress(currentId); }, true);
    }
}
