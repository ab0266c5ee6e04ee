/*
 * Shows one weapon's picture and name in the profile list. SetItem can arrive before Awake, so
 * both go through Bind, which looks the widgets up on first use.
 */
#include "frontend/screens/WeaponItem_Profile.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "profile/WeaponItem.h"

REGISTER_COMPONENT(WeaponItem_Profile);

void WeaponItem_Profile::Awake() {
    Bind();
}

void WeaponItem_Profile::Bind() {
    // Makes repeated calls cheap, as every SetItem passes through here.
    if (_weaponIconImg) return;
    _weaponIconImg = GameUtility::FindDeepChild<engine::Image>(&transform(), "Image_Weapon");
    _weaponNameTxt = GameUtility::FindDeepChild<engine::Text>(&transform(), "Text_WeaponName");
    if (!_weaponIconImg || !_weaponNameTxt)
        throw engine::ContentError("weapon entry '" + gameObject().name +
                                   "' needs Image_Weapon and Text_WeaponName");
}

void WeaponItem_Profile::SetItem(const WeaponItem& item) {
    // The list fills its entries while it is being shown, before they are awake.
    Bind();
    // Keeps the address, not a copy, so the item has to outlive its use here. _isOwnedWeapon and
    // the tint are taken now; a weapon won later needs another SetItem call.
    _currentItem = &item;
    _isOwnedWeapon = item.owned;
    _weaponIconImg->sprite = item.shopGunSprite;
    // Weapons still to win stand back, as a silhouette.
    _weaponIconImg->color = item.owned ? engine::Color{1, 1, 1, 1} : engine::Color{0.1f, 0.12f, 0.16f, 0.85f};
    _weaponNameTxt->text = item.displayName;
}
