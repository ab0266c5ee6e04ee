/*
 * Ties one catalogue entry to a row and equips it on a tap. Awake caches the row's parts and hooks
 * its button; InitInfo then sets `_currentItem` and `_isOwnedWeapon`, without which OnEquipClick
 * does nothing. Both InitInfo and OnEquipClick look for the player when the rack reference is
 * empty. A completed tap ends by closing the chooser through its shared instance.
 */
#include "controls_hud/WeaponChooseItemInGame.h"

#include "combat/FPSPlayer.h"
#include "combat/PlayerWeapons.h"
#include "controls_hud/ChangeControlMotion.h"
#include "controls_hud/HudSprites.h"
#include "controls_hud/InputControl.h"
#include "controls_hud/WeaponChooseInGame.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponItem.h"

using namespace engine;

REGISTER_COMPONENT(WeaponChooseItemInGame);

namespace {
// Looks through descendants depth first and returns the first match, or null when no name fits.
GameObject* FindDescendant(const GameObject& root, const std::string& name) {
    for (Transform* child : root.transform().Children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (GameObject* found = FindDescendant(child->gameObject(), name)) return found;
    }
    return nullptr;
}
}  // namespace

void WeaponChooseItemInGame::Awake() {
    if (GameObject* g = FindDescendant(gameObject(), kIconName)) _weaponIconImg = g->GetComponent<Image>();
    if (GameObject* g = FindDescendant(gameObject(), kNameName)) _weaponNameTxt = g->GetComponent<Text>();
    _ownedEffect = FindDescendant(gameObject(), kEffectName);
    _equipBtn = gameObject().GetComponent<Button>();
    if (Button* b = _equipBtn.Get()) clickListener_ = b->onClick.AddListener([this] { OnEquipClick(); });
}

void WeaponChooseItemInGame::OnDestroy() {
    // The listener captured `this`, so it must not stay on a button that outlives the row.
    if (Button* b = _equipBtn.Get()) b->onClick.RemoveListener(clickListener_);
}

void WeaponChooseItemInGame::FindPlayer() {
    Camera* cam = Camera::main();
    if (!cam || !cam->gameObject().GetComponent<FirstPersonLook>()) return;
    GameObject& eye = cam->gameObject();
    PlayerWeaponsComponent = eye.GetComponentInChildren<PlayerWeapons>(true);
    InputControl* input = eye.GetComponentInParent<InputControl>();
    // An InputControl on the camera or above it is preferred; any other in the scene is the
    // fallback.
    InputControlComponent = input ? input : GameObject::FindObjectOfType<InputControl>();
    FPSPlayerComponent = eye.GetComponentInParent<FPSPlayer>();
}

void WeaponChooseItemInGame::InitInfo(const WeaponItem& item) {
    if (!PlayerWeaponsComponent) FindPlayer();
    // Keeps the address, not a copy, so `item` must be a lasting catalogue entry; a temporary
    // would leave the pointer dangling.
    _currentItem = &item;
    PlayerWeapons* rack = PlayerWeaponsComponent.Get();
    // Either source is enough: an entry not owned in the catalogue still counts while the rack
    // holds it.
    _isOwnedWeapon = (rack && rack->HaveWeapon(item.id)) || item.owned;
    if (Image* icon = _weaponIconImg.Get()) {
        HudSprites::Ensure(item.shopGunSprite);
        icon->sprite = item.shopGunSprite;
    }
    if (Text* name = _weaponNameTxt.Get()) name->text = item.displayName;
    // Set in both directions because rows are reused, and the marker may still show the previous
    // entry's state.
    if (GameObject* effect = _ownedEffect.Get()) effect->SetActive(_isOwnedWeapon);
}

void WeaponChooseItemInGame::OnEquipClick() {
    // A tap on an unfilled or unowned row changes nothing and leaves the chooser open.
    if (!_isOwnedWeapon || !_currentItem) return;
    if (!PlayerWeaponsComponent) FindPlayer();
    if (PlayerWeapons* rack = PlayerWeaponsComponent.Get()) {
        InputControl* input = InputControlComponent.Get();
        // Either flag alone counts as a held grenade, which is cancelled before the weapon
        // changes. `input` may be null here.
        if (rack->pullGrenadeState || (input && input->grenadeHold))
            ChangeControlMotion::CancelHeldGrenade(*rack, input);
        // Ownership is refreshed before the switch, so SelectWeapon works from the rack's current
        // state.
        rack->RefreshWeaponOwn(0);
        rack->currentWeapon = _currentItem->id;
        rack->SelectWeapon(_currentItem->id);
    }
    // A weapon that just the rack holds is equipped but not stored as the first weapon. The store
    // is checked before the archive is touched.
    if (_currentItem->owned && SettingsStore::HasCurrent())
        ArchiveData::GetInstance().SetFirstWeaponIndex(_currentItem->id);
    // Outside the rack check, so the chooser closes even if no rack was found.
    if (WeaponChooseInGame::instance) WeaponChooseInGame::instance->HideChoosePlane();
}
